/*
 * Builds the commands of stage orders, each body hanging its work on the point it is given. What a
 * body returns decides the pace of the chain: the incoming point lets the next order start beside
 * this one, while a pushed node makes the next order follow it. The marker orders and the end of a
 * hug return pushed nodes, and so does the enemy follow-up when it has something to play.
 */
#include "battle/act/stage_orders.h"

#include "battle/act/context.h"
#include "battle/act/screen_suborders.h"
#include "core/driver/container.h"
#include "core/driver/node.h"
#include "device/sound/voices.h"

namespace velmora::battle::act {
namespace {

/// Music mode 2 stops the music and plays the remembered one again.
constexpr std::int32_t music_restore = 2;

// Without a positive delay the incoming point itself comes back, so no wait node is added.
push_point_t after_delay(Interface::interface_t& facade, const push_point_t& in, double delay) {
    return delay > 0 ? push_point_t(in->push(facade.wait_time(delay))) : in;
}

} // namespace

push_point_t scope_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.show_scope(range, token, on));
    return in;
}

push_point_t marker_t::body(Interface::interface_t& facade, const push_point_t& in) {
    return in->push(facade.marker(std::make_shared<const Interface::unit_set_t>(marked)));
}

push_point_t marker_blind_t::body(Interface::interface_t& facade, const push_point_t& in) {
    return in->push(facade.blind_markers(blind));
}

push_point_t upd_marker_t::body(Interface::interface_t& facade, const push_point_t& in) {
    push_point_t point = in;
    if (set_mode) {
        // The mode goes on the chain before the redraw, so the floor is revealed after the markers
        // have it.
        point = point->push(facade.set_marker_mode(mode));
    }
    return point->push(facade.reveal_floor(full));
}

push_point_t end_hug_t::body(Interface::interface_t& facade, const push_point_t& in) {
    // One chain sets the cell, then the facing, then ends the hug, and its last node is returned
    // so that later orders wait for all three.
    return in->push(facade.set_cell(unit, cell))
        ->push(facade.turn_actor(unit, direction, false, false))
        ->push(facade.end_hug(unit));
}

push_point_t log_t::body(Interface::interface_t& facade, const push_point_t& in) {
    const push_point_t point = after_delay(facade, in, delay);
    // Comparing ownership with an empty pointer tells a holder that was never set from one that
    // has died. A dead holder still goes to the guarded log; expired() or lock() would make both
    // cases look alike.
    if (holder.owner_before(Interface::watched_t{}) || Interface::watched_t{}.owner_before(holder)) {
        point->push(facade.push_guarded_log(serial, line, holder, nullptr));
    } else {
        point->push(facade.push_log(serial, line));
    }
    return in;
}

push_point_t singly_od::body(Interface::interface_t& facade, const push_point_t& in) {
    after_delay(facade, in, delay)->push(facade.rs_volume(singly, {origin_area}, unit, &area));
    return in;
}

push_point_t footer_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.footer_text(unit, text));
    return in;
}

push_point_t se_speak_t::body(Interface::interface_t& facade, const push_point_t& in) {
    if (!sound.empty()) {
        in->push(facade.sound(sound, 1.0f));
    }
    if (!lines.empty()) {
        in->push(facade.voices(std::make_shared<const Interface::voices_t>(lines), {}));
    }
    return in;
}

push_point_t speak_t::body(Interface::interface_t& facade, const push_point_t& in) {
    if (lines) {
        in->push(facade.voices(lines, {}));
    } else {
        in->push(facade.call({}));
    }
    return in;
}

push_point_t show_alert_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.show_alert(on));
    return in;
}

push_point_t show_anacoustic_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.show_anacoustic(on));
    return in;
}

push_point_t show_loss_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.show_loss(on, false));
    return in;
}

push_point_t show_dark_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.show_dark(darkness, dark_key));
    return in;
}

push_point_t restore_the_world_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.music(music_restore));
    // The units that took the stopped look (inverted colours, still auras, no bobbing) move on with the time.
    in->push(facade.call([world = world] {
        // The weak pointer was copied into the callback, so this order may be gone when it runs; a
        // holder that is gone has nothing to reset.
        if (const std::shared_ptr<world_holder_t> kept = world.lock()) {
            kept->world.reset();
        }
    }));
    return in;
}

push_point_t on_enemy_t::body(Interface::interface_t& facade, const push_point_t& in) {
    if (context == nullptr || !context->counted || !context->follow) {
        return in;
    }
    node_ptr next = std::move(context->follow);
    context->follow.reset();
    // The one node is pushed both on the front driver and on this chain, and the returned point
    // makes later orders wait for it.
    facade.front_driver()->push(next);
    const node_ptr point = in->push(next);
    // The stopper made from the new point becomes the context's next follow-up.
    context->follow = driver::make_driver_stopper(point);
    return point;
}

} // namespace velmora::battle::act
