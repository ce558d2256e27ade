#pragma once

#include "field/collision/walk_mesh.h"
#include "platform/graphics/device.h"
#include "platform/xfile/mesh_reader.h"

#include <memory>
#include <string>
#include <string_view>

/// An upright cylinder that walks on a CCollision.
struct SCollisionBody {
    math::vec3_t position;
    /// Where it last touched the floor; while airborne, the floor below it.
    math::vec3_t floor_point;
    float radius = 0;
    float height = 0;
    /// The floor under it.
    int face = no_face;
    /// The wall that the last move touched, or -1.
    int wall_face = no_face;
    int wall_edge = -1;
    /// An airborne body moves freely until it comes down on a floor.
    bool airborne = false;
};

/// A mesh to walk on, in its own coordinates. Its outline is the walls: a body slides along them and goes around
/// their outer corners. An airborne body falls through faces whose material is pure red.
class CCollision {
public:
    CCollision();
    CCollision(const CCollision&) = delete;
    CCollision& operator=(const CCollision&) = delete;
    /// When it is the current collision, the newest of those left becomes the current one.
    ~CCollision();

    /// A failure is logged, and leaves nothing to walk on.
    HRESULT SetCollisionFromMesh(xfile::mesh_data_t data);

    /// Puts the body at a point, or as near to it as it can stand. Gives its face; no_face leaves it unchanged.
    int Place(SCollisionBody& body, math::vec3_t point) const;
    /// One step, which must be shorter than the radius for no wall to be skipped. Gives the body's face.
    int Move(SCollisionBody& body, math::vec3_t move) const;

    std::u16string name;
    [[nodiscard]] const xfile::mesh_data_t& data() const { return data_; }
    [[nodiscard]] const walk_mesh_t& walk_mesh() const { return mesh_; }

private:
    bool fly_or_land(SCollisionBody& body, math::vec3_t target) const;

    xfile::mesh_data_t data_;
    walk_mesh_t mesh_;
};

/// Loads an X file. It is the current collision from then on, until another is loaded or it goes. A failure is
/// logged.
[[nodiscard]] gfx::created_t<std::shared_ptr<CCollision>> Collision_Load(std::u16string_view path);

/// A move of any length, in steps. Null takes the current collision; without one nothing moves.
void MoveBy(const CCollision* collision, SCollisionBody& body, math::vec3_t move);
