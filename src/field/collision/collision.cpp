/*
 * Moves upright bodies over a walkable mesh, keeping them a radius away from its walls. MoveBy
 * cuts a long move into steps for Move, which lands an airborne body first, then bends the step
 * along a wall or around an outer corner, and last looks for the floor under the result. The body
 * carries its face from one step to the next, and the search for nearby faces starts there. A
 * registry of live collisions supplies the current one when the caller names none.
 */
#include "field/collision/collision.h"

#include "field/collision/searches.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "platform/xfile/error.h"
#include "platform/xfile/hierarchy.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace collision;

namespace {

constexpr float full_turn = 2 * math::pi;
constexpr float step_per_radius = 0.9f;
/// A longer move is cut short: it comes from bad data, and would stall the game.
constexpr float max_steps = 10000;
/// How far below a floor an airborne body may be and still land on it.
constexpr float landing_margin = 0.1f;
constexpr float inner_corner_cos = 0.001f;
/// Keeps a body from sticking in an inner corner.
constexpr float corner_nudge = 0.17f;

/// Every live collision, oldest first, and the one that moves use when none is named.
struct collision_registry_t {
    // Plain pointers that own nothing: the constructor adds each collision and the destructor
    // takes it out, which is why CCollision cannot be copied.
    std::vector<const CCollision*> live;
    const CCollision* current = nullptr;
};

collision_registry_t& registry() {
    // Never destroyed: a collision held by another global may go after this file's globals at exit.
    static auto* const collisions = new collision_registry_t;
    return *collisions;
}

HRESULT report(const char* operation, std::string_view text, HRESULT result = E_FAIL) {
    DebugPrint("Collision: %s: %s", operation, text);
    return result;
}

bool is_consistent(const xfile::mesh_data_t& data) {
    const xfile::mesh_t& mesh = data.mesh;
    const auto names_vertex = [&](std::uint32_t index) { return index < mesh.vertices.size(); };
    const auto fits = [&](const xfile::attribute_range_t& range) {
        // A range without a material is not checked further. The sum is taken in 64 bits, because
        // in 32 bits a first face of 0xffffffff and a count of 2 would wrap to 1 and pass.
        return range.attribute == no_material ||
               (range.attribute < data.materials.size() &&
                std::uint64_t{range.first_face} + range.face_count <= mesh.face_count());
    };
    return std::ranges::all_of(mesh.indices, names_vertex) && std::ranges::all_of(mesh.ranges, fits);
}

/// Where a body stops when its slide along a wall has taken it past the next wall at an inner corner.
std::optional<math::vec3_t> stop_in_corner(const SOutlinePoint& corner, const line_t& line, const line_t& other,
                                           bool at_start, float slid_to, math::vec3_t direction) {
    // The crossing is a fraction along the wall's standing line. On a wall 10 long with a square
    // corner at its start and a radius of 1, it is 0.1: a slide to 0.05 has gone past and stops at
    // 0.1, while one to 0.4 is left alone.
    const auto crossing = corner.corner_cos > inner_corner_cos ? cross(line, other) : std::nullopt;
    if (!crossing || (at_start ? slid_to >= crossing->first : slid_to <= crossing->first)) {
        return std::nullopt;
    }
    const math::vec3_t stop = line.at(crossing->first);
    for (const math::vec3_t way_out : {corner.dir_back, corner.dir_next}) {
        // Takes the first direction that does not oppose the move. If both oppose it, the body
        // stops on the crossing itself.
        if (math::dot(direction, way_out) >= 0) {
            return stop + way_out * corner_nudge;
        }
    }
    return stop;
}

// Drops the target onto the wall's standing line. An outline entry describes the corner at its own
// start, so the corner at this wall's far end is read from the next entry. The fraction is not
// clamped: where no inner corner stops it, the slide may run past the end of the wall.
math::vec3_t slide_along(const walk_mesh_t& mesh, const SOutlinePoint& wall, float radius, math::vec3_t target,
                         math::vec3_t direction) {
    const SOutlinePoint& before = mesh.outline()[wall.prev];
    const SOutlinePoint& after = mesh.outline()[wall.next];
    const line_t line = standing_line(wall, radius);
    const float slid_to = line.foot_of(target);
    if (const auto stop = stop_in_corner(wall, line, standing_line(before, radius), true, slid_to, direction)) {
        return *stop;
    }
    return stop_in_corner(after, line, standing_line(after, radius), false, slid_to, direction)
        .value_or(line.at(slid_to));
}

math::vec3_t turn_around(const SOutlinePoint& corner, float radius, math::vec3_t target, math::vec3_t direction) {
    // Angles count from the middle of the arc, so that one outside it lies beyond the nearer end.
    const float half_arc = std::fmod(corner.angle - corner.angle_in + full_turn, full_turn) / 2;
    const float middle = corner.angle_in + half_arc;
    // The remainder brings the difference to within half a turn either way. With an arc from 5.5
    // to 0.5 the middle is about 6.14, so a target at 0.2 counts as 0.34 and lies on the arc,
    // although 0.2 is far from 6.14 as a plain number.
    const float wanted = std::remainder(level_angle(target - corner.from) - middle, full_turn);
    const float reached = std::clamp(wanted, -half_arc, half_arc);
    const math::vec3_t on_arc =
        corner.from + math::vec3_t{std::cos(middle + reached), 0, std::sin(middle + reached)} * radius;

    // Each end of the arc lies on a wall's standing line, and the rest of the move goes on along that.
    const math::vec3_t onward = wanted < reached ? corner.dir_back : corner.dir_next;
    if (wanted != reached && math::dot(direction, onward) >= 0) {
        return on_arc + onward * math::length(level(target - on_arc));
    }
    return on_arc;
}

} // namespace

CCollision::CCollision() {
    registry().live.push_back(this);
}

CCollision::~CCollision() {
    collision_registry_t& collisions = registry();
    // Must come before the choice of a new current collision, or live.back() could be this one.
    std::erase(collisions.live, this);
    if (collisions.current == this) {
        collisions.current = collisions.live.empty() ? nullptr : collisions.live.back();
    }
}

HRESULT CCollision::SetCollisionFromMesh(xfile::mesh_data_t data) {
    data_ = {};
    mesh_ = {};
    if (data.mesh.vertices.empty() || data.mesh.face_count() == 0) {
        return report("SetCollisionFromMesh: ", "invalid mesh-data.");
    }
    // Checked before the adjacency and normals are worked out, since those read vertices through
    // the indices.
    if (data.materials.empty() || !is_consistent(data)) {
        return report("CreateFaceInfo: ", "error.");
    }
    data_ = std::move(data);
    const xfile::adjacency_t adjacency = xfile::generate_adjacency(data_.mesh);
    xfile::compute_normals(data_.mesh, &adjacency);
    mesh_ = walk_mesh_t(data_.mesh);
    return S_OK;
}

/// True when the body has landed, and is to walk the rest of its move.
bool CCollision::fly_or_land(SCollisionBody& body, math::vec3_t target) const {
    auto below = find_floor_anywhere(mesh_, body.position);
    if (!below) {
        below = find_nearest_surface(mesh_, body.position, body.radius, body.height);
    }
    if (below) {
        const math::vec4_t diffuse = data_.materials[mesh_.faces()[below->face].material].diffuse;
        // Alpha is forced to 1, so a material's own transparency does not keep it from counting as
        // a hole.
        const bool is_hole = gfx::color_value_t{diffuse.x, diffuse.y, diffuse.z, 1}.packed() == 0xffff0000;
        // The floor must lie between the start, give or take the margin, and the target. Falling
        // from 5 to 3, a body lands on a floor at 4 but not yet on one at 2. Its height stays as
        // it is here; Move sets it from the floor found at the end of the step.
        if (below->point.y < body.position.y + landing_margin && below->point.y >= target.y && !is_hole) {
            body.airborne = false;
            body.face = below->face;
            return true;
        }
        body.floor_point = below->point;
    }
    body.position = target;
    return false;
}

int CCollision::Move(SCollisionBody& body, math::vec3_t move) const {
    if (!mesh_.has_face(body.face)) {
        const auto floor = find_floor_anywhere(mesh_, body.position);
        if (!floor) {
            return no_face;
        }
        body.face = floor->face;
        // A body without a valid face starts from the middle of the nearest floor face, not from
        // where it was.
        body.position = mesh_.faces()[floor->face].centroid;
    }
    body.wall_face = no_face;
    body.wall_edge = -1;

    math::vec3_t target = body.position + move;
    if (body.airborne && !fly_or_land(body, target)) {
        return body.face;
    }

    const math::vec3_t direction = math::normalize(move);
    const float reach = math::length(level(move)) + body.radius + 1;
    const std::vector<int> faces = mesh_.faces_near(body.face, target, reach);
    // Starting a radius back also finds the wall that the body is already standing against.
    if (const auto* wall = FindWall(mesh_, faces, {body.position - direction * body.radius, target}, body.radius)) {
        body.wall_face = wall->face;
        body.wall_edge = wall->edge;
        // The target changes along with the position, so that the floor is looked for where the
        // body ends up and not where it was headed.
        body.position = target = slide_along(mesh_, *wall, body.radius, target, direction);
    } else if (const auto* corner = FindCorner(mesh_, faces, {body.position, target}, body.radius)) {
        body.position = target = turn_around(*corner, body.radius, target, direction);
    }

    // Without a floor there, a step that met no wall or corner leaves the position as it was. The
    // face becomes no_face either way, so the next Move starts by finding a floor again.
    const auto floor = FindFloor(mesh_, mesh_.faces_near(body.face, target, reach), target);
    if (floor) {
        body.position = body.floor_point = floor->point;
    }
    return body.face = floor ? floor->face : no_face;
}

int CCollision::Place(SCollisionBody& body, math::vec3_t point) const {
    const auto surface = find_nearest_surface(mesh_, point, body.radius, body.height);
    if (!surface) {
        return no_face;
    }
    const auto floor =
        FindFloor(mesh_, mesh_.faces_near(surface->face, surface->point, body.radius + 1), surface->point);
    // Works on a copy and tries it with an empty move, so the caller's body changes only when the
    // new place has a floor.
    SCollisionBody placed = body;
    placed.face = floor ? floor->face : surface->face;
    placed.position = floor ? surface->point : mesh_.faces()[surface->face].centroid;
    if (Move(placed, {}) != no_face) {
        body = placed;
    }
    return placed.face;
}

gfx::created_t<std::shared_ptr<CCollision>> Collision_Load(std::u16string_view path) {
    const auto file = LoadFile(path);
    if (!file) {
        DebugPrintW(u"Collision: %S: %s", "Collision_Load: ", os::format(u"loading error. %s", ShownPath(path)));
        return {E_FAIL};
    }
    auto loaded = std::make_shared<CCollision>();
    // Stays the result when the reader throws, because the assignment below is then never reached.
    HRESULT result = D3DXERR_INVALIDDATA;
    try {
        result = loaded->SetCollisionFromMesh(xfile::flatten(xfile::read_hierarchy(xfile::document_t(*file))));
    } catch (const xfile::error_t& error) {
        report("Collision_Load: ", error.what());
    }
    if (FAILED(result)) {
        return {report("Collision_Load: ", HResultName(result), result)};
    }
    loaded->name = path;
    // Set only after success, so a failed load leaves the earlier collision current. The caller
    // must hold the returned pointer, as the registry does not keep the collision alive.
    registry().current = loaded.get();
    return {result, std::move(loaded)};
}

void MoveBy(const CCollision* collision, SCollisionBody& body, math::vec3_t move) {
    collision = collision ? collision : registry().current;
    const float length = math::length(move);
    if (!collision || !std::isfinite(length)) {
        return;
    }
    const float step = step_per_radius * body.radius;
    // Written as a negation so that a radius that is not a number also takes the single move, as
    // zero and negative ones do.
    if (length <= step || !(step > 0)) {
        collision->Move(body, move);
        return;
    }
    const math::vec3_t direction = move / length;
    const float remainder = std::fmod(length, step);
    // With a radius of 2 the step is 1.8, so a move of 5 makes two steps and a last one of 1.4.
    // Rounding makes up for a quotient that falls just short of a whole number.
    for (long steps = std::lround(std::min((length - remainder) / step, max_steps)); steps > 0; --steps) {
        collision->Move(body, direction * step);
    }
    collision->Move(body, direction * remainder);
}
