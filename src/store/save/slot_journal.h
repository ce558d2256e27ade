#pragma once

#include "platform/os/byte_io.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The plan of a change to several slot files. It lies in the save folder from the moment the first slot file changes
/// until the last has, so that the next start can finish what a crash or a failing disk interrupted.
namespace velmora::data {

/// Makes one file what another is.
struct slot_step_t {
    std::u16string target;
    std::u16string source;
    /// What the target was before. A missing file stands for a missing target, and a missing source likewise.
    std::u16string backup;
    /// Without its source, the step cannot be taken.
    bool source_required = false;
    // Whether the files were there when the journal was written. Work files go only once the change is over, so one
    // that has gone since tells that nothing is left to do.
    bool source_found = false;
    bool backup_found = false;

    /// The same step backwards.
    [[nodiscard]] slot_step_t reversed() const { return {target, backup, source, false, backup_found, source_found}; }

    friend bool operator==(const slot_step_t&, const slot_step_t&) = default;
};

/// It names the journal after its work files.
inline constexpr std::u16string_view journal_extension = u".plan.wrk";

/// All files lie in the save folder, so the journal holds their names alone. It notes which files exist now.
[[nodiscard]] os::bytes_t encode_slot_journal(std::vector<slot_step_t> steps);
/// The steps with their files in this folder. Nothing for a damaged journal, or one that names a file that is neither
/// a slot's nor a work file.
[[nodiscard]] std::optional<std::vector<slot_step_t>> decode_slot_journal(os::byte_view_t bytes,
                                                                          std::u16string_view folder);

/// Makes the target what the source is, which may be missing. So an absent file has a backup too.
[[nodiscard]] bool mirror_file(std::u16string_view target, std::u16string_view source);
/// Makes the step's target what its source is.
[[nodiscard]] bool take_step(const slot_step_t& step);
/// Whether two files hold the same bytes; two missing files do too. Nothing when one cannot be read.
[[nodiscard]] std::optional<bool> same_content(std::u16string_view a, std::u16string_view b);

} // namespace velmora::data
