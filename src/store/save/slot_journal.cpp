/*
 * Turns a list of file replacements into bytes and back, and carries out or compares single steps.
 * Encoding looks at the disk while it writes, so it has to run when the sources and backups are in
 * the state to be recorded. Decoding gives the whole plan or nothing, never a part of it. The
 * steps are then taken one at a time through mirror_file or a plain copy, while same_content only
 * reads and so lets a caller tell a finished step from an open one.
 */
#include "store/save/slot_journal.h"

#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/os/unicode.h"
#include "store/save/slot_files.h"

namespace velmora::data {
namespace {

constexpr std::string_view journal_magic = "SLOT";
constexpr std::uint32_t journal_version = 1;
// A swap has six steps; anything near this is damage.
constexpr std::uint32_t most_steps = 64;
constexpr std::uint32_t longest_name = 64;

constexpr std::uint8_t required_flag = 1;
constexpr std::uint8_t source_found_flag = 2;
constexpr std::uint8_t backup_found_flag = 4;
constexpr std::uint8_t all_flags = required_flag | source_found_flag | backup_found_flag;

/// Slot files and work files alike begin so, and none leads out of the folder.
bool is_save_file_name(std::u16string_view name) {
    return name.size() > 4 && name.size() <= longest_name && os::equal_ignoring_case(name.substr(0, 4), u"save") &&
           name.find_first_of(os::path_separators) == std::u16string_view::npos && name.find(u"..") == name.npos;
}

// The length counts char16_t units, not bytes, and comes before the text; read_name relies on that
// order and refuses more than longest_name units.
void write_name(os::byte_writer_t& writer, std::u16string_view path) {
    const std::u16string_view name = os::file_name(path);
    writer.u32(static_cast<std::uint32_t>(name.size())).wide_text(name);
}

std::u16string read_name(os::byte_reader_t& reader, std::u16string_view folder) {
    const std::uint32_t length = reader.u32();
    // The length is checked before the text is read, so a damaged one cannot ask for a huge read.
    if (length > longest_name || !reader.expect(length, sizeof(char16_t))) {
        reader.fail();
        return {};
    }
    const std::u16string name = reader.fixed_wide_text(length);
    if (name.size() != length || !is_save_file_name(name)) {
        reader.fail();
    }
    return std::u16string(folder) + name;
}

bool says_missing(os::file_status_t status) {
    return status.error == os::file_error_t::file_not_found || status.error == os::file_error_t::path_not_found;
}

/// The bytes of a file, an empty optional inside for a missing one; nothing when it cannot be read.
std::optional<std::optional<os::bytes_t>> content_of(std::u16string_view path) {
    if (!os::file_exists(path)) {
        // The outer optional is filled and the inner one empty, so absence counts as a content
        // that can be compared.
        return std::optional<os::bytes_t>();
    }
    std::optional<os::bytes_t> bytes = os::read_file(path);
    return bytes ? std::optional(std::move(bytes)) : std::nullopt;
}

} // namespace

os::bytes_t encode_slot_journal(std::vector<slot_step_t> steps) {
    os::byte_writer_t writer;
    writer.text(journal_magic).u32(journal_version).u32(static_cast<std::uint32_t>(steps.size()));
    for (slot_step_t& step : steps) {
        // The flags in the steps passed in are overwritten: what counts is the disk at this
        // moment. The list is taken by value, so the caller's steps keep their own flags.
        step.source_found = os::file_exists(step.source);
        step.backup_found = os::file_exists(step.backup);
        // A required source that exists gives 1 | 2 = 3 without a backup, and 7 with one.
        writer.u8((step.source_required ? required_flag : 0) | (step.source_found ? source_found_flag : 0) |
                  (step.backup_found ? backup_found_flag : 0));
        write_name(writer, step.target);
        write_name(writer, step.source);
        write_name(writer, step.backup);
    }
    return writer.take();
}

std::optional<std::vector<slot_step_t>> decode_slot_journal(os::byte_view_t bytes, std::u16string_view folder) {
    os::byte_reader_t reader(bytes);
    if (reader.fixed_text(journal_magic.size()) != journal_magic || reader.u32() != journal_version) {
        return std::nullopt;
    }
    const std::uint32_t count = reader.u32();
    // Has to come before the vector is made, or a damaged count could demand memory for billions
    // of steps.
    if (count > most_steps) {
        return std::nullopt;
    }
    std::vector<slot_step_t> steps(count);
    for (slot_step_t& step : steps) {
        const std::uint8_t flags = reader.u8();
        step.target = read_name(reader, folder);
        step.source = read_name(reader, folder);
        step.backup = read_name(reader, folder);
        step.source_required = (flags & required_flag) != 0;
        step.source_found = (flags & source_found_flag) != 0;
        step.backup_found = (flags & backup_found_flag) != 0;
        // An unknown bit refuses the journal, since its step might mean something this code would
        // not carry out.
        if ((flags & ~all_flags) != 0) {
            reader.fail();
        }
    }
    // Failures noted in the loop are judged here, once. Bytes left over after the last step also
    // refuse the journal.
    return reader.ok() && reader.at_end() ? std::optional(std::move(steps)) : std::nullopt;
}

bool mirror_file(std::u16string_view target, std::u16string_view source) {
    if (target.empty() || source.empty()) {
        return false;
    }
    const os::file_status_t status = os::copy_file(source, target);
    // A missing path may be that of the target's folder, so the source is looked for again before
    // the target is deleted. Any other copy error leaves the target undeleted and returns false.
    return status || (says_missing(status) && !os::file_exists(source) && delete_file(target));
}

// With a required source, a missing file makes the step fail; mirror_file would delete the target
// instead and call that success.
bool take_step(const slot_step_t& step) {
    return step.source_required ? static_cast<bool>(os::copy_file(step.source, step.target))
                                : mirror_file(step.target, step.source);
}

std::optional<bool> same_content(std::u16string_view a, std::u16string_view b) {
    const auto first = content_of(a);
    const auto second = content_of(b);
    return first && second ? std::optional(*first == *second) : std::nullopt;
}

} // namespace velmora::data
