/*
 * Translates the JSON sources of sprite sheets, title items and staff rolls into the structures
 * that the binary writers take. Each public function walks a list in the source, turns its entries
 * into structures through a helper, and hands the whole to its writer. Unknown members of an entry
 * are refused on the way, so a typing error stops the build instead of being dropped.
 */
#include "content/sources/screens.h"

#include "content/front_end_writer.h"
#include "content/sprite_writer.h"

namespace content {
namespace {

using frontend::staff_line_t;
using frontend::title_item_t;

// i32s insists on exactly two numbers, or gives zeros for null, so both indices exist.
math::point_t point_of(const json_t& value) {
    const auto numbers = value.i32s(2);
    return {numbers[0], numbers[1]};
}

/// Left, top, width and height.
math::rect_t box_of(const json_t& value) {
    const auto numbers = value.i32s(4);
    return math::rect_t::at({numbers[0], numbers[1]}, {numbers[2], numbers[3]});
}

void add_cell(sprite_file_t& sheet, const json_t& cell) {
    cell.allow_only({"source", "at", "points", "pattern"});
    // Taken before the push, so it is the index of the new piece.
    const auto number = static_cast<std::uint16_t>(sheet.pieces.size());
    sheet.pieces.push_back({.cell = number, .source = box_of(cell["source"]), .offset = point_of(cell["at"])});
    // Goes in even when the cell has no points, to keep point_lists in step with pieces.
    sheet.point_lists.emplace_back();
    for (const json_t& point : cell["points"].list()) {
        sheet.point_lists.back().push_back(point_of(point));
    }
    // The pattern is named after the cell's number: one on the fourth cell is called p3.
    if (!cell["pattern"].is_null()) {
        sheet.patterns.push_back({cell["pattern"].text(), "p" + std::to_string(number)});
    }
}

std::uint32_t title_flags(const json_t& names) {
    static const std::map<std::string, title_item_t::flag_t> known = {
        {"button", title_item_t::button},
        {"cancel", title_item_t::cancel},
        {"first", title_item_t::first},
        {"needs_save", title_item_t::needs_save},
    };
    std::uint32_t flags = 0;
    for (const json_t& name : names.list()) {
        if (!known.contains(name.text())) {
            name.refuse("the name of a flag");
        }
        flags |= known.at(name.text());
    }
    return flags;
}

title_item_t title_item(const json_t& json, const json_t& styles) {
    // Without a style the item stands in for its own, so the fallback in get finds the same null
    // again.
    const json_t style = json["style"].is_null() ? json : styles[json["style"].text()];
    // A style takes the same members as an item. It may even name a style, but get looks only one
    // level deep and does not follow it.
    for (const json_t& part : {json, style}) {
        part.allow_only({"style", "id", "value", "flags", "entry", "box", "balloon", "color", "size", "picture",
                         "hover", "locked", "label", "text", "page"});
    }
    const auto get = [&](const std::string& key) { return json[key].is_null() ? style[key] : json[key]; };
    const title_item_t usual;
    // The flags of style and item are joined, so an item can add a flag but not take one away; for
    // the other members the item's own value wins. The color goes through whole(), as a value like
    // 0xffff8000 is above the largest i32.
    return {
        .id = get("id").i32(),
        .value = get("value").i32(),
        .flags = title_flags(style["flags"]) | title_flags(json["flags"]),
        .entry = get("entry").i32(usual.entry),
        .area = box_of(get("box")),
        .balloon = get("balloon").i32(usual.balloon),
        .text_color = static_cast<gfx::color_t>(get("color").whole(usual.text_color)),
        .text_size = get("size").i32(usual.text_size),
        .picture = get("picture").wide_text(),
        .hover_picture = get("hover").wide_text(),
        .locked_picture = get("locked").wide_text(),
        .label = get("label").text(),
        .text = get("text").wide_text(),
        .page = get("page").i32(),
    };
}

staff_line_t staff_line(const json_t& json) {
    using enum staff_line_t::kind_t;
    json.allow_only({"name", "heading", "picture", "height", "gap"});
    // The first key present wins in this order, so a line with both a name and a picture becomes a
    // name line and its picture is ignored.
    for (const auto& [key, kind] : {std::pair{"name", name}, {"heading", heading}, {"picture", picture}}) {
        if (!json[key].is_null()) {
            return {kind, json["height"].i32(), json["gap"].i32(), json[key].wide_text()};
        }
    }
    // Does not return, so no value is needed after it.
    json.refuse("a name, a heading or a picture");
}

} // namespace

os::bytes_t build_sprite_sheet(const json_t& source) {
    source.allow_only({"texture", "cells", "patterns"});
    sprite_file_t sheet{.textures = {{source["texture"].text()}}};
    for (const json_t& cell : source["cells"].list()) {
        add_cell(sheet, cell);
    }
    // These follow the patterns of the cells, in the order of their names.
    for (const auto& [name, script] : source["patterns"].members()) {
        sheet.patterns.push_back({name, script.text()});
    }
    return write_sprite_sheet(sheet);
}

os::bytes_t build_title_items(const json_t& source) {
    source.allow_only({"styles", "items"});
    std::vector<title_item_t> items;
    for (const json_t& item : source["items"].list()) {
        items.push_back(title_item(item, source["styles"]));
    }
    return write_title_items(items);
}

os::bytes_t build_staff_roll(const json_t& source) {
    std::vector<staff_line_t> lines;
    for (const json_t& line : source.list()) {
        lines.push_back(staff_line(line));
    }
    return write_staff_roll(lines);
}

} // namespace content
