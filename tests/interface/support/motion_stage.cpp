/*
 * Sets up a small actor stage: the constructor sizes the floor and supplies two sprite records,
 * add places actors from them, start queues a command, and sixteenths then lets time pass frame by
 * frame.
 */
#include "interface/support/motion_stage.h"

#include "core/driver/container.h"

namespace test {

using namespace velmora;
using namespace velmora::Interface;

namespace {

actorinf_t sprite_record(std::int32_t id, std::initializer_list<actor_flag_t> flags = {}) {
    actorinf_t record;
    record.id = id;
    record.kind = body_kind_t::sprite;
    record.number = 1;
    record.flags = fld_flags_t<actor_flag_t, 0x80, 2>(flags);
    return record;
}

} // namespace

motion_stage_t::motion_stage_t() {
    set_floor_grid_size(12, 10);
    // Record 1 is plain and the default for add; record 2 differs by its id and the fixed_yaw
    // flag.
    data.put_table(actor_table, {sprite_record(1), sprite_record(2, {actor_flag_t::fixed_yaw})});
    marker_defer() = false;
}

motion_stage_t::~motion_stage_t() {
    // Empties the hooks so that nothing a test put there is left behind.
    actor_hooks() = {};
}

std::shared_ptr<actor_t> motion_stage_t::add(gameid::UNIT_ID unit, math::point_t cell, std::int32_t record) {
    unit_actor_init_t init;
    init.unit = unit;
    init.record_id = record;
    init.cell_x = cell.x;
    init.cell_y = cell.y;
    init.direction = 0;
    return stage.add_actor(&init);
}

void motion_stage_t::sixteenths(int n) {
    for (int i = 0; i < n; ++i) {
        frame(sixteenth);
    }
}

node_ptr motion_stage_t::start(node_ptr command) {
    return stage.driver()->push(std::move(command));
}

} // namespace test
