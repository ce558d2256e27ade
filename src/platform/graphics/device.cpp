/*
 * Implements a Direct3D 9 style device on top of an OpenGL renderer: it checks arguments, keeps
 * targets and bookkeeping, and leaves the drawing to the renderer and its texture store. The draw
 * calls all build a draw_call_t and pass it to submit, which resolves the inherited states into a
 * pipeline when something has changed and then draws. Two records run beside the pixels. One
 * remembers a depth buffer that still holds the values of its last whole clear, so that an equal
 * clear can be skipped; the other marks surfaces stale when drawing was left out or took from
 * stale pixels. Both depend on clear and submit updating them in a fixed order around the real
 * work.
 */
#include "platform/graphics/device.h"

#include "platform/graphics/format.h"
#include "platform/graphics/gl/renderer.h"
#include "platform/window/gl_surface.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace gfx {
namespace {

int face_count(const texture_desc_t& desc) {
    return desc.cube ? cube_face_count : 1;
}

// True for a non-empty area that lies wholly inside the surface. On a surface 640 wide, an area
// from 600 to 700 is cut to 600 to 640, no longer equals itself, and so fails.
bool covers(const surface_t& surface, math::rect_t area) {
    return !area.empty() && area.intersected(surface.bounds()) == area;
}

// Either way the surface gets an image of its own size, so that no pixel of it stays unwritten.
void write_fitted(const surface_t& surface, const image_t& image, bool scale) {
    if (image.size() == surface.size()) {
        surface.write(image);
    } else {
        surface.write(scale ? image.scaled(surface.size()) : image.cropped(surface.bounds()));
    }
}

/// What is left after skipping so many items; nothing when there are fewer.
os::byte_view_t skip(os::byte_view_t bytes, std::size_t count, std::size_t item_size) {
    // Dividing instead of multiplying keeps a huge count from overflowing, and the zero test keeps
    // the division valid. With 100 bytes and items of 32, a count of 3 leaves the last 4 bytes and
    // a count of 4 leaves nothing.
    return item_size != 0 && count <= bytes.size() / item_size ? bytes.subspan(count * item_size) : os::byte_view_t{};
}

/// Whether what a draw leaves depends on the depth and stencil that it finds.
bool reads_depth_stencil(const raster_state_t& raster) {
    // A function of ALWAYS passes whatever value is stored, so such a test does not count as a
    // read.
    return (raster.depth.test && raster.depth.function != D3DCMP_ALWAYS) ||
           (raster.stencil.test && raster.stencil.function != D3DCMP_ALWAYS);
}

draw_call_t stream_call(const stream_source_t& source, D3DPRIMITIVETYPE type, std::size_t first_vertex,
                        std::size_t primitives) {
    // The byte offset is skipped first, then whole vertices: offset 16, stride 32 and first vertex
    // 2 start at byte 80. A start past the end gives an empty view rather than a bad pointer. The
    // index fields stay empty for draw_indexed_primitive to fill, and the buffer goes in as a
    // plain pointer that the call does not own.
    const os::byte_view_t vertices = source.buffer ? skip(source.buffer->bytes(), source.offset, 1) : os::byte_view_t{};
    return {type, primitives, skip(vertices, first_vertex, source.stride), source.stride, {}, 0, source.buffer.get()};
}

} // namespace

created_t<std::unique_ptr<device_t>> device_t::create(std::shared_ptr<window::gl_surface_t> window,
                                                      const present_parameters_t& parameters) {
    // The context has to be current before the renderer is built on it.
    if (!window || !window->make_current()) {
        return {D3DERR_NOTAVAILABLE};
    }
    // The constructor is private, which rules out std::make_unique. The device is not usable until
    // reset has given it a back buffer, so a failed reset drops it and returns just the code.
    std::unique_ptr<device_t> device(new device_t(std::make_shared<renderer_t>(std::move(window))));
    const HRESULT result = device->reset(parameters);
    return {result, SUCCEEDED(result) ? std::move(device) : nullptr};
}

device_t::device_t(std::shared_ptr<renderer_t> renderer) : renderer_(std::move(renderer)) {}

device_t::~device_t() = default;

const capabilities_t& device_t::capabilities() const {
    return renderer_->capabilities();
}

adapter_identifier_t device_t::adapter() const {
    return renderer_->adapter();
}

std::optional<video_memory_t> device_t::video_memory() const {
    return renderer_->video_memory();
}

HRESULT device_t::test_cooperative_level() {
    return renderer_->make_current() ? S_OK : D3DERR_DEVICELOST;
}

// Both surfaces are made before any member is touched, so an early return leaves the device as it
// was. Keep anything that can fail for lack of a surface above the assignments.
HRESULT device_t::reset(const present_parameters_t& parameters) {
    const D3DFORMAT format =
        parameters.back_buffer_format == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : parameters.back_buffer_format;
    const auto color = create_surface(parameters.back_buffer_size, format, D3DUSAGE_RENDERTARGET);
    if (FAILED(color.result)) {
        return color.result;
    }
    // Starts as a success with no surface, so that going without a depth buffer passes the check
    // below.
    created_t<surface_t> depth{S_OK};
    if (parameters.auto_depth_stencil) {
        depth = create_surface(parameters.back_buffer_size, parameters.depth_stencil_format, D3DUSAGE_DEPTHSTENCIL);
    }
    if (FAILED(depth.result)) {
        return depth.result;
    }

    parameters_ = parameters;
    parameters_.back_buffer_format = format;
    back_buffer_ = color.object;
    spare_depth_stencil_ = {};
    // The record names a surface of the old set. The clear at the end makes a new one for the new
    // depth buffer.
    clean_depth_stencil_.reset();
    // The defaults come first, because the calls after it set states of their own: restoring later
    // would undo the depth switch, the viewport and the scissor rectangle.
    restore({});
    set_render_state(D3DRS_ZENABLE, parameters.auto_depth_stencil);
    set_render_target(back_buffer_);
    set_depth_stencil(depth.object);
    renderer_->set_picture(back_buffer_, parameters.presentation_interval != D3DPRESENT_INTERVAL_IMMEDIATE);
    return clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000);
}

HRESULT device_t::present() {
    // A discarded back buffer holds nothing that the next frame may use, stale pixels neither: they show until that
    // frame draws.
    back_buffer_discarded_ = parameters_.swap_effect == D3DSWAPEFFECT_DISCARD;
    return renderer_->present();
}

void device_t::finish() {
    renderer_->finish();
}

created_t<std::shared_ptr<texture_t>> device_t::allocate(texture_desc_t desc) {
    // These are references into desc, which is this function's own copy and keeps its size
    // throughout.
    const auto [shorter, longer] = std::minmax(desc.size.width, desc.size.height);
    // Sides must be at least 1 and within the driver's limit, and a cube's faces must be square.
    if (shorter < 1 || longer > capabilities().max_texture_side || (desc.cube && shorter != longer) ||
        desc.levels < 0 || !format_supported(desc.format, desc.usage)) {
        return {D3DERR_INVALIDCALL};
    }
    texture_store_t* const textures = renderer_->textures();
    if (!textures) {
        return {D3DERR_DEVICELOST};
    }
    // The chain halves the longer side down to 1: 256 gives 9 levels, 640 gives 10. A request for
    // 12 levels at 256 is lowered to 9.
    const int most_levels = std::bit_width<unsigned>(longer);
    desc.levels = desc.levels == all_levels ? most_levels : std::min(desc.levels, most_levels);
    auto texture = textures->create(desc, renderer_);
    // Braced initialisers are evaluated from left to right, so the pointer is tested before it is
    // moved away.
    return {texture ? S_OK : D3DERR_OUTOFVIDEOMEMORY, std::move(texture)};
}

// The pixels from allocate are undefined, so each level of each face is filled. The level count is
// read from the texture, as allocate may have changed it in its own copy of the description.
created_t<std::shared_ptr<texture_t>> device_t::create_texture(const texture_desc_t& desc) {
    auto created = allocate(desc);
    for (int face = 0; created.object && face < face_count(desc); ++face) {
        for (int level = 0; level < created.object->desc().levels; ++level) {
            created.object->surface(level, face).fill(0);
        }
    }
    return created;
}

created_t<std::shared_ptr<texture_t>> device_t::create_texture(const picture_t& picture,
                                                               const picture_options_t& options) {
    const picture_info_t& info = picture.info;
    // A cube picture with 9 levels must bring 54 images. Checking this first means that the
    // copying below cannot ask for an image that is not there.
    const std::size_t image_count = static_cast<std::size_t>(info.levels) * (info.cube ? cube_face_count : 1);
    if (picture.images.empty() || picture.images.size() != image_count || (options.cube && !info.cube)) {
        return {D3DXERR_INVALIDDATA};
    }
    // Each side falls back to the picture's on its own. For a cube the height follows the width,
    // and a height in the options is ignored.
    const int width = options.size.width != 0 ? options.size.width : info.size.width;
    const int height = options.cube ? width : options.size.height != 0 ? options.size.height : info.size.height;
    const D3DFORMAT format = options.format != D3DFMT_UNKNOWN ? options.format : info.format;
    auto created = allocate({{width, height}, format, options.usage, options.pool, options.levels, options.cube});
    if (!created.object) {
        return created;
    }

    const texture_desc_t& desc = created.object->desc();
    // The picture's smaller levels are used only when the size is unchanged and it has all that
    // are wanted. If 9 are wanted and it has 4, just the first is written and the other 8 are
    // generated; if 4 are wanted and it has 9, four are copied.
    const int given_levels = desc.size == info.size && desc.levels <= info.levels ? desc.levels : 1;
    // Counts the faces of the texture, not of the picture: a cube picture made into a flat texture
    // gives its face 0 only.
    for (int face = 0; face < face_count(desc); ++face) {
        for (int level = 0; level < given_levels; ++level) {
            write_fitted(created.object->surface(level, face), picture.image(level, face), options.scale);
        }
    }
    if (texture_store_t* const textures = renderer_->textures(); textures && given_levels < desc.levels) {
        textures->generate_levels(*created.object);
    }
    return created;
}

created_t<surface_t> device_t::create_surface(math::extent_t size, D3DFORMAT format, std::uint32_t usage,
                                              D3DPOOL pool) {
    // A surface is a view of a texture made for it. On failure it wraps a null pointer, so callers
    // go by the result.
    auto [result, texture] = create_texture(texture_desc_t{size, format, usage, pool});
    return {result, surface_t(std::move(texture))};
}

// Refuses an empty surface and one of another renderer. All the bits of the usage must be present;
// a usage of 0 asks for none and accepts any surface of this renderer.
bool device_t::owns(const surface_t& surface, std::uint32_t usage) const {
    return surface && texture_store_t::belongs_to(*surface.texture(), *renderer_) &&
           (surface.texture()->desc().usage & usage) == usage;
}

HRESULT device_t::stretch_rect(const surface_t& source, std::optional<math::rect_t> from, const surface_t& destination,
                               std::optional<math::rect_t> to, D3DTEXTUREFILTERTYPE filter) {
    const math::rect_t source_area = from.value_or(source.bounds());
    const math::rect_t destination_area = to.value_or(destination.bounds());
    // Depth formats are refused on both sides, so a copy never changes a depth buffer behind the
    // back of clean_depth_stencil_.
    if (!owns(source) || !owns(destination) || is_depth(source.format()) || is_depth(destination.format()) ||
        !covers(source, source_area) || !covers(destination, destination_area)) {
        return D3DERR_INVALIDCALL;
    }
    texture_store_t* const textures = renderer_->textures();
    if (!textures) {
        return D3DERR_DEVICELOST;
    }
    // NONE and POINT compare below LINEAR and pass false; LINEAR and the filters after it pass
    // true.
    textures->copy(source, source_area, destination, destination_area, filter >= D3DTEXF_LINEAR);
    return S_OK;
}

HRESULT device_t::update_surface(const surface_t& source, std::optional<math::rect_t> from,
                                 const surface_t& destination, math::point_t to) {
    // The target area takes the size of the source area, so nothing is scaled. It is not clipped:
    // 64 pixels placed at x 200 on a surface 256 wide end at 264, and the call is refused.
    return stretch_rect(source, from, destination, math::rect_t::at(to, from ? from->size() : source.size()));
}

HRESULT device_t::set_render_target(const surface_t& target) {
    if (!owns(target, D3DUSAGE_RENDERTARGET)) {
        return D3DERR_INVALIDCALL;
    }
    render_target_ = target;
    // Replaces the caller's viewport and scissor rectangle, which therefore have to be set after
    // the target.
    set_viewport({0, 0, target.size().width, target.size().height});
    set_scissor_rect(target.bounds());
    mark_changed();
    return S_OK;
}

HRESULT device_t::set_depth_stencil(const surface_t& depth_stencil) {
    // An empty surface is allowed here, unlike for the render target, and means drawing without
    // depth.
    if (depth_stencil && !owns(depth_stencil, D3DUSAGE_DEPTHSTENCIL)) {
        return D3DERR_INVALIDCALL;
    }
    depth_stencil_ = depth_stencil;
    mark_changed();
    return S_OK;
}

// The spare shares only the format of the depth buffer that is set, not its contents. The
// reference is to a member, so it follows later changes of that member.
const surface_t& device_t::fitting_depth_stencil() {
    const math::rect_t needed = render_target_.bounds();
    if (!depth_stencil_ || covers(depth_stencil_, needed)) {
        return depth_stencil_;
    }
    if (!covers(spare_depth_stencil_, needed) || spare_depth_stencil_.format() != depth_stencil_.format()) {
        const math::extent_t old = spare_depth_stencil_.size();
        // The spare grows in each direction and does not shrink, so that targets of different
        // shapes do not replace it in turn: a spare of 512 by 256 and a target of 256 by 512 give
        // 512 by 512.
        const math::extent_t size{std::max(old.width, needed.right), std::max(old.height, needed.bottom)};
        spare_depth_stencil_ = create_surface(size, depth_stencil_.format(), D3DUSAGE_DEPTHSTENCIL).object;
    }
    return spare_depth_stencil_;
}

HRESULT device_t::clear(std::uint32_t flags, color_t color, float depth, std::uint32_t stencil,
                        std::span<const math::rect_t> rects) {
    const targets_t targets{render_target_, fitting_depth_stencil()};
    texture_store_t* const textures = renderer_->textures();
    if (!textures) {
        return D3DERR_DEVICELOST;
    }
    // Must come before the undrawn branch. It marks the back buffer good for the new frame, and
    // coming later it would wipe out the stale mark set there.
    note_next_frame();
    // The surfaces go stale as a whole, whatever rectangles were given. The clean depth record
    // stays, since no pixel changes.
    if (undrawn_) {
        if (flags & D3DCLEAR_TARGET) {
            texture_store_t::mark_stale(targets.color);
        }
        if (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) {
            texture_store_t::mark_stale(targets.depth);
        }
        return S_OK;
    }
    if (covers_back_buffer()) {
        return S_OK;
    }
    const viewport_t& view = viewport();
    math::rect_t limit = math::rect_t::at({view.x, view.y}, {view.width, view.height});
    limit = limit.intersected(render_target_.bounds());
    if (render_state(D3DRS_SCISSORTESTENABLE)) {
        limit = limit.intersected(scissor_rect());
    }
    std::vector<math::rect_t> areas;
    // Without rectangles the limit itself is the one area. The const view of it gives both
    // branches the same span type.
    for (const math::rect_t& rect : rects.empty() ? std::span(&std::as_const(limit), 1) : rects) {
        areas.push_back(rect.intersected(limit));
    }
    // A clear gives the target good pixels, and depth and stencil too where both are cleared.
    const bool depth_and_stencil_cleared =
        (flags & D3DCLEAR_ZBUFFER) && ((flags & D3DCLEAR_STENCIL) || !has_stencil(targets.depth.format()));
    // Done before the flags are reduced: a depth clear that is skipped because the buffer already
    // holds the values still has to lift its stale mark.
    for (const math::rect_t& area : areas) {
        if (flags & D3DCLEAR_TARGET) {
            texture_store_t::mark_good(targets.color, area);
        }
        if (depth_and_stencil_cleared) {
            texture_store_t::mark_good(targets.depth, area);
        }
    }
    constexpr std::uint32_t depth_and_stencil = D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    // Only the depth and stencil bits can drop out here; a colour clear stays as asked.
    flags = (flags & ~depth_and_stencil) | depth_stencil_clears_needed(targets.depth, flags, depth, stencil, areas);
    if (flags == 0) {
        return S_OK;
    }
    for (const math::rect_t& area : areas) {
        textures->clear(targets, area, flags, color, depth, stencil);
    }
    // Takes the reduced flags. After a skipped depth clear they hold no depth or stencil bit, and
    // the record stays as it is.
    note_depth_stencil_clear(targets.depth, flags, depth, stencil, areas);
    return S_OK;
}

void device_t::note_next_frame() {
    // Drawing into another target leaves the flag set, so the frame begins with the first use of
    // the back buffer itself.
    if (back_buffer_discarded_ && render_target_ == back_buffer_) {
        back_buffer_discarded_ = false;
        texture_store_t::mark_good(back_buffer_);
    }
}

bool device_t::covers_back_buffer() const {
    // Under a cover, the scene on top draws the picture.
    return back_buffer_covered_ && render_target_ == back_buffer_;
}

std::uint64_t device_t::stale_reads() const {
    const texture_store_t* const textures = renderer_->textures();
    return textures ? textures->stale_reads() : 0;
}

std::uint32_t device_t::depth_stencil_clears_needed(const surface_t& depth_stencil, std::uint32_t flags, float depth,
                                                    std::uint32_t stencil, std::span<const math::rect_t> areas) const {
    const std::uint32_t asked = flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    if (asked == 0 || !depth_stencil) {
        return asked;
    }
    // Values are compared exactly, and stencil by its low 8 bits, as the record stores it: 0x1ff
    // matches 0xff. It is all or nothing: if depth matches and stencil differs, both are cleared.
    const bool clean = clean_depth_stencil_ && clean_depth_stencil_->surface == depth_stencil &&
                       ((asked & D3DCLEAR_ZBUFFER) == 0 || clean_depth_stencil_->depth == depth) &&
                       ((asked & D3DCLEAR_STENCIL) == 0 || clean_depth_stencil_->stencil == (stencil & 0xff));
    // With all areas clipped away there is nothing to clear, and the record need not be given up.
    const bool anywhere = std::ranges::any_of(areas, [](const math::rect_t& area) { return !area.empty(); });
    return clean || !anywhere ? 0 : asked;
}

void device_t::note_depth_stencil_clear(const surface_t& depth_stencil, std::uint32_t flags, float depth,
                                        std::uint32_t stencil, std::span<const math::rect_t> areas) {
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) == 0 || !depth_stencil) {
        return;
    }
    // A format without stencil is clean after a depth clear alone.
    const bool both =
        (flags & D3DCLEAR_ZBUFFER) && ((flags & D3DCLEAR_STENCIL) || !has_stencil(depth_stencil.format()));
    const math::rect_t whole = depth_stencil.bounds();
    // A single area must equal the whole surface; two halves do not count. A spare larger than the
    // render target is therefore never recorded, as areas are clipped to the target. Any other
    // clear that gets here drops the record.
    const bool covered = std::ranges::any_of(areas, [&](const math::rect_t& area) { return area == whole; });
    if (both && covered) {
        clean_depth_stencil_ = clean_depth_stencil_t{depth_stencil, depth, stencil & 0xff};
    } else {
        clean_depth_stencil_.reset();
    }
}

// Leans towards yes: stencil counts as written as soon as it is enabled, whatever its operations.
// A needless yes costs one extra clear, while a wrong no would let a needed clear be skipped.
bool device_t::writes_depth_stencil() const {
    // An effect's pass may set depth and stencil states of its own.
    return renderer_->pass() || render_state(D3DRS_STENCILENABLE) ||
           (render_state(D3DRS_ZENABLE) != 0 && render_state(D3DRS_ZWRITEENABLE));
}

void device_t::note_depth_stencil_draw() {
    if (writes_depth_stencil()) {
        clean_depth_stencil_.reset();
    }
}

math::rect_t device_t::draw_reach() const {
    const viewport_t& view = viewport();
    const math::rect_t reach = math::rect_t::at({view.x, view.y}, {view.width, view.height});
    return render_state(D3DRS_SCISSORTESTENABLE) ? reach.intersected(scissor_rect()) : reach;
}

// Looks at the pipeline that the draw used, so it has to run after the draw and before another
// pipeline is set. The whole reach of the draw is marked, not just the pixels of its primitives.
void device_t::note_stale_sources() {
    const pipeline_t& pipeline = renderer_->pipeline();
    const auto stale = [](const bound_texture_t& bound) { return bound.texture && bound.texture->stale(); };
    const bool tainted = std::ranges::any_of(pipeline.textures, stale) ||
                         std::ranges::any_of(pipeline.effect_textures, stale) ||
                         (reads_depth_stencil(pipeline.raster) && pipeline.targets.depth.stale());
    if (tainted) {
        texture_store_t::mark_stale(pipeline.targets.color, draw_reach());
        if (writes_depth_stencil()) {
            texture_store_t::mark_stale(pipeline.targets.depth, draw_reach());
        }
    }
}

HRESULT device_t::draw_primitive_up(D3DPRIMITIVETYPE type, std::size_t primitives, os::byte_view_t vertices,
                                    std::uint32_t stride) {
    return submit({type, primitives, vertices, stride});
}

HRESULT device_t::draw_indexed_primitive_up(D3DPRIMITIVETYPE type, std::size_t primitives,
                                            std::span<const std::uint16_t> indices, os::byte_view_t vertices,
                                            std::uint32_t stride) {
    return submit({type, primitives, vertices, stride, bytes_of(indices), sizeof(std::uint16_t)});
}

HRESULT device_t::draw_indexed_primitive_up(D3DPRIMITIVETYPE type, std::size_t primitives,
                                            std::span<const std::uint32_t> indices, os::byte_view_t vertices,
                                            std::uint32_t stride) {
    return submit({type, primitives, vertices, stride, bytes_of(indices), sizeof(std::uint32_t)});
}

HRESULT device_t::draw_primitive(D3DPRIMITIVETYPE type, std::size_t first_vertex, std::size_t primitives) {
    return submit(stream_call(stream_source(), type, first_vertex, primitives));
}

HRESULT device_t::draw_indexed_primitive(D3DPRIMITIVETYPE type, std::size_t base_vertex, std::size_t first_index,
                                         std::size_t primitives) {
    if (!indices()) {
        return D3DERR_INVALIDCALL;
    }
    draw_call_t call = stream_call(stream_source(), type, base_vertex, primitives);
    call.index_buffer = indices().get();
    call.index_size = indices()->index_size();
    // Counts in indices, not bytes: first index 6 with 2-byte indices starts at byte 12. The base
    // vertex has already moved the start of the vertices, so the indices themselves stay
    // unchanged.
    call.indices = skip(indices()->bytes(), first_index, call.index_size);
    return submit(call);
}

HRESULT device_t::submit(const draw_call_t& call) {
    // An empty draw leaves no trace: it does not begin a frame, mark anything stale or use up a
    // pending state change.
    if (call.primitives == 0) {
        return S_OK;
    }
    note_next_frame();
    // This exit and the covered one below come before the change flags are taken, so states set
    // meanwhile still reach the pipeline at the next real draw.
    if (undrawn_) {
        texture_store_t::mark_stale(render_target_, draw_reach());
        if (writes_depth_stencil()) {
            texture_store_t::mark_stale(fitting_depth_stencil(), draw_reach());
        }
        return S_OK;
    }
    if (covers_back_buffer()) {
        return S_OK;
    }
    // The record is dropped before the result is known. If the draw then fails, the cost is one
    // clear that could have been skipped.
    note_depth_stencil_draw();
    // Taken on its own line because || would skip the call when the states have changed too; the
    // flag would then stay set and make the next draw resolve its pipeline again.
    const bool pass_changed = renderer_->take_pass_change();
    if (take_changed() || pass_changed) {
        const running_pass_t pass = renderer_->pass() ? *renderer_->pass() : running_pass_t{};
        renderer_->set_pipeline(resolve_pipeline(*this, {render_target_, fitting_depth_stencil()}, pass));
    }
    const HRESULT result = renderer_->draw(call);
    // A failed draw passes on no stale pixels.
    if (SUCCEEDED(result)) {
        note_stale_sources();
    }
    return result;
}

std::size_t device_t::primitive_count(D3DPRIMITIVETYPE type, std::size_t vertices) {
    const auto use = vertex_use(type);
    // Some types need extra vertices once, and then a number for each primitive: 7 vertices make 2
    // triangles of a list, and 6 make 4 of a strip. The comparison keeps the unsigned subtraction
    // from wrapping. An unknown type gives 0, which submit accepts as nothing to draw.
    return use && vertices > use->extra ? (vertices - use->extra) / use->each : 0;
}

bool device_t::effect_pass_running() const {
    return renderer_->pass() != nullptr;
}

std::uint64_t device_t::submitted_draws() const {
    return renderer_->submitted_draws();
}

const std::string& device_t::shader_log() const {
    return renderer_->shader_log();
}

} // namespace gfx
