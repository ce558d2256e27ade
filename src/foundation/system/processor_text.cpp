/*
 * Turns the raw identification words of a processor into text for people. A name reported by the
 * processor itself wins; failing that, the brand index is tried, and then a table searched by
 * vendor, family and model. The vendor string is first turned into a row number, which picks both
 * the name's prefix and the model rows that may match. The feature list reads single bits and
 * names just the best member of each group. Nothing is stored between calls.
 */
#include "foundation/system/processor_text.h"

#include "platform/os/format.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

/// Rows of the vendor table.
enum vendor_t { intel, amd, cyrix, centaur, rise, nexgen, transmeta, unknown_vendor = 11 };

// The id is compared whole, so blanks inside it and at its end count. The prefix ends in a blank
// because the model name is put straight after it.
struct vendor_row_t {
    std::string_view id;
    std::string_view prefix;
};

// The order must agree with vendor_t, whose values index this table. Rows 7 to 10 have no
// enumerator: they supply a prefix but match no row of the model table. The row for unknown
// vendors has to stay last, at index 11.
constexpr vendor_row_t vendors[] = {{"GenuineIntel", "Intel "},
                                    {"AuthenticAMD", "AMD "},
                                    {"CyrixInstead", "Cyrix "},
                                    {"CentaurHauls", "IDT/Centaur "},
                                    {"RiseRiseRise", "Rise "},
                                    {"NexGenDriven", "NexGen "},
                                    {"GenuineTMx86", "Transmeta "},
                                    {"UMC UMC UMC ", "UMC "},
                                    {"SiS SiS SiS ", "SiS "},
                                    {"Geode by NSC", "National Semiconductor "},
                                    {"VIA VIA VIA ", "VIA Technologies "},
                                    {"", "Unknown "}};

// One row covers the models from just above the previous row of the same vendor and family up to
// highest_model.
struct model_row_t {
    vendor_t vendor;
    unsigned family;
    unsigned highest_model;
    std::string_view name;
};

// Within a vendor and family the rows must rise by highest_model, because the first one that
// reaches the model is taken. Intel family 4 model 6 has no row of its own and gets that of model
// 7; family 6 model 12 lies above the last row and finds none.
constexpr model_row_t models[] = {
    {intel, 4, 1, "Intel486(tm) DX"},
    {intel, 4, 2, "Intel486 SX"},
    {intel, 4, 3, "IntelDX2"},
    {intel, 4, 4, "Intel486SL"},
    {intel, 4, 5, "IntelSX2"},
    {intel, 4, 7, "Write-Back Enhanced IntelDX2"},
    {intel, 4, 8, "IntelDX4"},
    {intel, 5, 3, "Pentium"},
    {intel, 5, 4, "Pentium with MMX technology"},
    {intel, 6, 1, "Pentium Pro"},
    {intel, 6, 3, "PentiumII"},
    {intel, 6, 5, "PentiumII or Celeron or Xeon"},
    {intel, 6, 6, "Celeron w/128KB L2"},
    {intel, 6, 7, "PentiumIII or Xeon"},
    {intel, 6, 8, "PentiumIII or Xeon or Celeron"},
    {intel, 6, 10, "PentiumIII Xeon"},
    {intel, 6, 11, "PentiumIII"},
    {intel, 15, 2, "Pentium4"},
    {amd, 4, 0, "Am486 or Am5x86"},
    {amd, 5, 3, "K5"},
    {amd, 5, 7, "K6"},
    {amd, 5, 8, "K6-2"},
    {amd, 5, 9, "K6-III"},
    {amd, 6, 0, "K7 ES"},
    {amd, 6, 2, "Athlon"},
    {amd, 6, 3, "Dulon"},
    {amd, 6, 6, "Athlon"},
    {amd, 6, 7, "Dulon"},
    {cyrix, 4, 4, "MediaGX"},
    {cyrix, 5, 2, "6x86"},
    {cyrix, 5, 4, "GXm"},
    {cyrix, 6, 0, "6x86MX or MII"},
    {cyrix, 6, 6, "III"},
    {centaur, 5, 4, "WinChip C6"},
    {centaur, 5, 8, "WinChip 2"},
    {centaur, 5, 9, "WinChip 3"},
    {rise, 5, 2, "mP6"},
    {rise, 5, 9, "mP6-II"},
    {nexgen, 5, 0, "Nx586"},
    {transmeta, 5, 4, "Crusoe"},
    {transmeta, 15, 2, "Efficeon"},
    {transmeta, 15, 3, "Efficeon"},
    {unknown_vendor, 0, 0, "Unknown"},
};

/// By brand index, from 1.
constexpr std::array<std::string_view, 15> brands = {"Celeron",
                                                     "PentiumIII",
                                                     "PentiumIII Xeon or Celeron",
                                                     "PentiumIII",
                                                     "",
                                                     "PentiumIII mobile",
                                                     "Celeron mobile",
                                                     "Pentium4",
                                                     "Pentium4",
                                                     "Pentium4",
                                                     "Pentium4 Xeon",
                                                     "",
                                                     "",
                                                     "Pentium4 Xeon",
                                                     ""};

// Indexed by the two-bit processor type, so there must be four entries.
constexpr std::array type_suffixes = {"", " OverDrive", " Dual", " ???"};

// The fields of the signature word, four bits each but for the two-bit type. 0x673 gives type 0,
// family 6, model 7 and stepping 3.
struct signature_t {
    explicit signature_t(std::uint32_t bits)
        : type(bits >> 12 & 3), family(bits >> 8 & 15), model(bits >> 4 & 15), stepping(bits & 15) {}

    unsigned type, family, model, stepping;
};

vendor_t vendor_of(const os::processor_id_t& id) {
    // The search stops before the last row, so an id that is not found yields index 11, which is
    // unknown_vendor itself. The result is therefore a valid row in every case.
    return static_cast<vendor_t>(std::ranges::find(vendors, vendors + unknown_vendor, id.vendor, &vendor_row_t::id) -
                                 vendors);
}

/// Without white space at the ends, and with only the last character of each run of it.
std::string tidy(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::string tidied;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A white-space character survives only if text came before it and a visible character
        // follows directly. With two blanks before "A", three between "A" and "B" and one after,
        // only the third of the middle blanks is kept, giving "A B".
        if (!is_space(text[i]) || (!tidied.empty() && i + 1 < text.size() && !is_space(text[i + 1]))) {
            tidied += text[i];
        }
    }
    return tidied;
}

std::string_view model_name(const os::processor_id_t& id) {
    // Index 0 means no brand. An index in range settles the matter even where its text is empty: 5
    // gives an empty name, and the model table is not searched.
    if (id.brand_index >= 1 && id.brand_index <= brands.size()) {
        return brands[id.brand_index - 1];
    }
    const signature_t signature(id.signature);
    const auto* row = std::ranges::find_if(models, [&](const model_row_t& model) {
        return model.vendor == vendor_of(id) && model.family == signature.family &&
               model.highest_model >= signature.model;
    });
    return row != std::end(models) ? row->name : std::string_view();
}

} // namespace

std::string processor_name(const os::processor_id_t& id) {
    if (std::string name = tidy(id.name); !name.empty()) {
        return name;
    }
    const signature_t signature(id.signature);
    const std::string_view prefix = vendors[vendor_of(id)].prefix;
    // An empty model name leads to the numeric text below, which tells at least the type, family
    // and model.
    if (const std::string_view model = model_name(id); !model.empty()) {
        return os::format("%s%s%s Processor", prefix, model, type_suffixes[signature.type]);
    }
    return os::format("%s Unknown Processor (Type:%02d Family:%d, Model:%d)", prefix, signature.type, signature.family,
                      signature.model);
}

std::string processor_features(const os::processor_id_t& id) {
    const auto bits_of = [](std::uint32_t word) { return [word](int bit) { return (word >> bit & 1) != 0; }; };
    const auto basic = bits_of(id.basic_features);
    const auto basic_2 = bits_of(id.basic_features_2);
    const auto structured = bits_of(id.structured_features);
    const auto extended = bits_of(id.extended_features);
    const vendor_t vendor = vendor_of(id);
    // Outside AMD these words count as zero, so that the bits tested through them read as absent
    // for other vendors.
    const auto amd_extended = bits_of(vendor == amd ? id.extended_features : 0);
    const auto amd_extended_2 = bits_of(vendor == amd ? id.extended_features_2 : 0);

    std::string words;
    // Adds the first word whose bit is set and ignores the rest of the group, so the choices must
    // run from the most to the least capable. With both SSE2 and SSE3 set, and nothing higher,
    // only "SSE3" is added.
    const auto add_first = [&](std::initializer_list<std::pair<bool, std::string_view>> choices) {
        for (const auto& [present, word] : choices) {
            if (present) {
                words.append(word).push_back(' ');
                return;
            }
        }
    };
    add_first({{basic(0), "FPU"}});
    add_first({{basic(4), "TimeStamp"}});
    add_first({{amd_extended(22), "MMX(AMD)"}, {basic(23), "MMX"}});
    add_first({{basic_2(20), "SSE4.2"},
               {basic_2(19), "SSE4.1"},
               {amd_extended_2(6), "SSE4A"},
               {basic_2(9), "SSSE3"},
               {basic_2(0), "SSE3"},
               {basic(26), "SSE2"},
               {basic(25), "SSE"}});
    add_first({{structured(16), "AVX-512"}, {structured(5), "AVX2"}, {basic_2(28), "AVX"}});
    add_first({{structured(8), "BMI2"}, {structured(3), "BMI1"}});
    add_first({{basic_2(12), "FMA"}});
    add_first({{amd_extended_2(16), "FMA4"}});
    add_first({{amd_extended(30), "3DNow!(Ex)"}, {amd_extended(31), "3DNow!"}});
    add_first({{amd_extended_2(8), "3DNowPrefetch"}});
    // The same bit goes by the vendor's own name for it. It is read from the unmasked word, since
    // it counts for every vendor.
    add_first({{extended(29), vendor == intel ? "Intel64" : vendor == amd ? "AMD64" : "x86-64"}});
    return words;
}

std::string processor_signature(const os::processor_id_t& id) {
    const signature_t signature(id.signature);
    // The numbers are hexadecimal: family 15 is shown as "0f".
    return os::format("Type:%02x Family:%02x Model:%02x Stepping:%02x", signature.type, signature.family,
                      signature.model, signature.stepping);
}
