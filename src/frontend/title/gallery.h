#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

/// The title's gallery: its entries, which of their parts the player has seen, and the file that keeps that.
/// Names are compared without case. Paths are of the data folder; every failure is logged.
class gallery_t {
public:
    static constexpr std::size_t most_parts = 8;

    bool LoadScrambleCode(std::u16string_view path);
    bool LoadName(std::u16string_view path);
    void clear_names() { entries_.clear(); }

    /// Starts from no marks, and takes those of the slot's file, if that can be read.
    bool LoadFlag(std::int32_t slot);
    /// Does nothing before a LoadFlag.
    void SaveTitleFlag();

    /// Null for an index outside the list.
    [[nodiscard]] const std::vector<std::u16string>* parts(std::int32_t entry) const;
    /// A bit for each part. Nothing for an entry without a flag byte.
    [[nodiscard]] std::optional<std::uint8_t> flags(std::int32_t entry) const;
    /// Saves at once.
    void set_flags(std::int32_t entry, std::uint8_t bits);

    [[nodiscard]] bool FindFlag(std::u16string_view name) const;
    /// Marks every part of this name as seen, and saves if that is news.
    void SetMeFlag(std::u16string_view name);
    bool SetFullCompFlag(bool save);
    [[nodiscard]] bool CheckFullCompFlag() const;

private:
    struct entry_t {
        std::u16string text;
        std::vector<std::u16string> parts;
    };

    struct place_t {
        std::size_t entry;
        std::uint8_t bit;
    };

    [[nodiscard]] std::vector<place_t> places_of(std::u16string_view name, std::string_view operation) const;
    /// The bits of an entry that count. Nothing for one that cannot be completed.
    [[nodiscard]] std::optional<std::uint8_t> all_bits(std::size_t entry, std::string_view operation) const;
    bool read_flag_file();

    std::vector<entry_t> entries_;
    std::vector<std::uint8_t> flags_;
    std::optional<std::uint32_t> code_;
    /// Empty while nothing may be written.
    std::u16string flag_path_;
    /// Seen names that no entry has, perhaps only in this language. They stay in the file.
    std::vector<std::u16string> unlisted_;
};

} // namespace frontend
