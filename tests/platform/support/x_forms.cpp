/*
 * Builds X files in memory from one text body, so that a reader can be tried on the text, binary
 * and compressed forms of the same model. x_text puts a header in front, x_binary cuts the body
 * into words that binary_writer_t turns into tokens, and x_compressed packs a finished file from
 * either of them, block by block.
 */
#include "platform/support/x_forms.h"

#include <algorithm>
#include <map>
#include <string>
#include <zlib.h>

namespace test {

namespace {

class binary_writer_t {
public:
    explicit binary_writer_t(bool wide_floats) : wide_floats_(wide_floats) {
        out_.text(wide_floats ? "xof 0303bin 0064" : "xof 0303bin 0032");
    }

    void write(const std::string& word) {
        static const std::map<std::string, std::uint16_t> codes{
            {"{", 10},    {"}", 11},     {"[", 14},     {"]", 15},      {"template", 31},
            {"WORD", 40}, {"DWORD", 41}, {"FLOAT", 42}, {"STRING", 49}, {"array", 52},
        };
        if (word[0] == '-' || (word[0] >= '0' && word[0] <= '9')) {
            return number(word);
        }
        // A word that is not a number ends the current list, so the next number opens a new one.
        list_code_ = 0;
        if (codes.contains(word)) {
            out_.u16(codes.at(word));
        } else if (word == "...") {
            out_.u16(18).u16(18).u16(18);
        } else if (word[0] == '"') {
            // The length leaves out the quotes: "red.png" becomes 2, 7, the seven characters, and
            // 20 as the closing separator.
            out_.u16(2).u32(word.size() - 2).text(word.substr(1, word.size() - 2)).u16(20);
        } else if (word[0] == '<') {
            guid(word);
        } else {
            out_.u16(1).u32(word.size()).text(word);
        }
    }

    os::bytes_t take() { return out_.take(); }

private:
    /// Numbers of one kind in a row go into one list.
    void number(const std::string& word) {
        const bool is_float = word.find('.') != std::string::npos;
        // A list starts with a count of zero, which is raised in place as numbers arrive: 2; 0.5,
        // -2.0; gives an integer list of one and a float list of two.
        if (const std::uint16_t code = is_float ? 7 : 6; code != list_code_) {
            list_code_ = code;
            list_size_ = 0;
            list_size_at_ = out_.u16(code).size();
            out_.u32(0);
        }
        out_.patch(list_size_at_, ++list_size_);
        if (!is_float) {
            out_.u32(std::stoll(word));
        } else if (wide_floats_) {
            out_.f64(std::stod(word));
        } else {
            out_.f32(std::stof(word));
        }
    }

    void guid(std::string word) {
        // Without dashes the digits sit at fixed places behind the opening bracket: eight, four,
        // four, then eight pairs from 17 on.
        std::erase(word, '-');
        const auto hex = [&](std::size_t at, std::size_t digits) {
            return std::stoul(word.substr(at, digits), {}, 16);
        };
        out_.u16(5).u32(hex(1, 8)).u16(hex(9, 4)).u16(hex(13, 4));
        for (std::size_t at = 17; at < 33; at += 2) {
            out_.u8(hex(at, 2));
        }
    }

    os::byte_writer_t out_;
    bool wide_floats_;
    std::uint16_t list_code_ = 0;
    std::uint32_t list_size_ = 0;
    std::size_t list_size_at_ = 0;
};

os::bytes_t deflate_block(os::byte_view_t history, os::byte_view_t block) {
    z_stream stream{};
    // Negative window bits ask for a raw deflate stream, without zlib's header and checksum.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bytes before the block become the dictionary, so matches can reach back into earlier
    // blocks.
    deflateSetDictionary(&stream, history.data(), history.size());
    os::bytes_t packed(deflateBound(&stream, block.size()));
    stream.next_in = const_cast<Bytef*>(block.data());
    stream.avail_in = block.size();
    stream.next_out = packed.data();
    stream.avail_out = packed.size();
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

} // namespace

os::bytes_t x_text(std::string_view body) {
    return os::byte_writer_t().text("xof 0303txt 0032\n").text(body).take();
}

os::bytes_t x_binary(std::string_view body, bool wide_floats) {
    binary_writer_t writer(wide_floats);
    for (std::size_t at = 0; (at = body.find_first_not_of(" \n,;", at)) != std::string_view::npos;) {
        // A bracket ends the search where it began, so the minimum of one character makes it a
        // word of its own.
        const std::size_t end = std::max(body.find_first_of(" \n,;{}[]", at), at + 1);
        writer.write(std::string(body.substr(at, end - at)));
        at = end;
    }
    return writer.take();
}

os::bytes_t x_compressed(os::byte_view_t file, std::size_t block_size) {
    os::byte_writer_t out;
    // The 16-byte header keeps its float size while "txt " turns into "tzip" or "bin " into
    // "bzip"; the size after it counts the whole unpacked file, header included.
    out.bytes(file.first(9)).text("zip").bytes(file.subspan(12, 4)).u32(file.size());
    const os::byte_view_t body = file.subspan(16);
    for (std::size_t at = 0; at < body.size(); at += block_size) {
        const os::byte_view_t block = body.subspan(at, std::min(block_size, body.size() - at));
        const os::bytes_t packed = deflate_block(body.first(at), block);
        // Both sizes are 16 bits wide, which limits block_size, and the packed one includes the
        // two bytes of CK.
        out.u16(block.size()).u16(packed.size() + 2).text("CK").bytes(packed);
    }
    return out.take();
}

} // namespace test
