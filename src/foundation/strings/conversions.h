#pragma once

#include "foundation/strings/counted_string.h"
#include "foundation/strings/work_buffers.h"
#include "platform/os/code_page.h"
#include "platform/os/result.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Conversions between wide text (char16_t), UTF-8 (char8_t) and narrow text in the thread code page (char).
// A conversion that fails gives the empty text. For standard strings there is platform/os/code_page.h.

[[nodiscard]] inline os::code_page_t ResolveCodePage(os::code_page_t code_page) {
    return os::resolve_code_page(code_page);
}

/// Conversions into a fixed field, which gets a NUL after the text. A text that does not fit leaves the field empty.
/// An empty span asks only for the count.
namespace TRANS_CODE {

struct result_t {
    std::size_t count = 0; ///< without the NUL
    HRESULT status = S_OK;

    bool operator==(const result_t&) const = default;
};

result_t MultiByteToWide(os::code_page_t code_page, std::string_view text, std::span<char16_t> field);
result_t Utf8ToWide(std::string_view text, std::span<char16_t> field);
result_t WideToMultiByte(os::code_page_t code_page, std::u16string_view text, std::span<char> field);
result_t MultiByteToMultiByte(os::code_page_t from, os::code_page_t to, std::string_view text, std::span<char> field);

/// The destination of a conversion that sizes its own output. A conversion asks for room once, writes into it,
/// then commits the length it wrote, or discards everything when it fails.
template <class Char>
class Writer {
public:
    virtual ~Writer() = default;
    /// Empties the destination and makes room for so many characters. A null pointer asks only for the count.
    virtual text_buffer_t<Char> GetBuffer(std::size_t length) = 0;
    virtual void Commit(std::size_t length) = 0;
    virtual void Discard() = 0;
};

/// Writes into a standard string.
template <class Char>
class StringWriter final : public Writer<Char> {
public:
    explicit StringWriter(std::basic_string<Char>& text) : text_(text) {}

    text_buffer_t<Char> GetBuffer(std::size_t length) override {
        text_.clear();
        text_.resize(length);
        return {text_.data(), length};
    }
    void Commit(std::size_t length) override { text_.resize(length); }
    void Discard() override { text_.clear(); }

private:
    std::basic_string<Char>& text_;
};

/// Lets a conversion to code page text write UTF-8 into a UTF-8 destination.
class Writer8 final : public Writer<char> {
public:
    explicit Writer8(Writer<char8_t>& target) : target_(target) {}

    text_buffer_t<char> GetBuffer(std::size_t length) override {
        const text_buffer_t<char8_t> buffer = target_.GetBuffer(length);
        return {reinterpret_cast<char*>(buffer.data), buffer.capacity};
    }
    void Commit(std::size_t length) override { target_.Commit(length); }
    void Discard() override { target_.Discard(); }

private:
    Writer<char8_t>& target_;
};

/// How a conversion into a writer sizes its destination: by a counting pass first, or generously at once.
enum class sizing_t { exact, estimate };

// On failure the writer has been discarded and the count is 0. No exception escapes; a text longer than the
// largest int is refused with E_INVALIDARG.
result_t codepage_writer_convert(os::code_page_t code_page, std::string_view text, Writer<char16_t>& writer,
                                 sizing_t sizing = sizing_t::estimate);
result_t utf8_writer_convert(std::string_view text, Writer<char16_t>& writer, sizing_t sizing = sizing_t::estimate);
result_t wide_writer_convert(os::code_page_t code_page, std::u16string_view text, Writer<char>& writer,
                             sizing_t sizing = sizing_t::estimate);
result_t wide_to_utf8_writer(std::u16string_view text, Writer<char8_t>& writer);
result_t wide_copy_writer(std::u16string_view text, Writer<char16_t>& writer, sizing_t sizing = sizing_t::estimate);
result_t codepage_to_codepage_writer(os::code_page_t from, os::code_page_t to, std::string_view text,
                                     Writer<char>& writer);
result_t codepage_to_utf8_writer(os::code_page_t from, std::string_view text, Writer<char8_t>& writer);

} // namespace TRANS_CODE

/// Writes into an array of its own, which it replaces and which the owner frees.
class UniquePtrWriter final : public TRANS_CODE::Writer<char16_t> {
public:
    explicit UniquePtrWriter(std::unique_ptr<char16_t[]>& text) : text_(text) {}

    text_buffer_t<char16_t> GetBuffer(std::size_t length) override {
        text_ = std::make_unique<char16_t[]>(length + 1);
        return {text_.get(), length};
    }
    void Commit(std::size_t length) override { text_[length] = u'\0'; }
    void Discard() override { text_.reset(); }

private:
    std::unique_ptr<char16_t[]>& text_;
};

namespace velmora::string_detail {

/// Writes into a counted string, which holds a block of its own until the text is committed.
template <class Char>
class TStringWriter final : public TRANS_CODE::Writer<Char> {
public:
    explicit TStringWriter(basic_string_t<Char>& text) : text_(text) {}

    text_buffer_t<Char> GetBuffer(std::size_t length) override { return {text_.make_room(length), length}; }
    void Commit(std::size_t length) override { text_.set_length(length); }
    void Discard() override { text_.clear(); }

private:
    basic_string_t<Char>& text_;
};

} // namespace velmora::string_detail

/// Text converted into a work buffer (see work_buffers.h). After a failure it is the empty text and the count is 0.
template <class Char>
struct work_text_t {
    const Char* text = nullptr;
    std::size_t count = 0;
    HRESULT status = S_OK;

    [[nodiscard]] std::basic_string_view<Char> view() const { return {text, count}; }
};

[[nodiscard]] work_text_t<char> wide_to_codepage_work(os::code_page_t code_page, std::u16string_view text);
[[nodiscard]] work_text_t<char8_t> wide_to_utf8_work(std::u16string_view text);
[[nodiscard]] work_text_t<char16_t> wide_copy_work(std::u16string_view text);
[[nodiscard]] work_text_t<char16_t> cp_to_wide_work(os::code_page_t code_page, std::string_view text);
[[nodiscard]] work_text_t<char> codepage_to_codepage_work(os::code_page_t from, os::code_page_t to,
                                                          std::string_view text);

// From NUL-terminated text, where a null pointer is the empty text, into a work buffer. The empty text on failure.
[[nodiscard]] const char16_t* utf8_to_wide_work(const char* text);
[[nodiscard]] const char16_t* acp_string_to_wide_work(const std::string& text);

/// Room enough for any file name, in the thread's own buffer that narrow names are converted into.
inline constexpr std::size_t file_name_capacity = 514;
/// Converts into a file-name buffer, giving the count; a name that does not fit leaves the buffer empty.
std::size_t narrow_to_wide_work(os::code_page_t code_page, std::span<char16_t, file_name_capacity> output,
                                const char* text);
std::size_t narrow_to_wide_work(os::code_page_t code_page, std::span<char16_t, file_name_capacity> output,
                                std::string_view text);

/// Within one code page the bytes are copied unchecked.
[[nodiscard]] std::string convert_code_page(os::code_page_t from, os::code_page_t to, std::string_view text);

/// The six conversions between the three kinds of text, into a counted string.
/// Throws std::length_error for a text longer than the largest int.
template <class To, class From>
struct string_cast_t {
    [[nodiscard]] velmora::basic_string_t<To> operator()(std::basic_string_view<From> text) const;
};

[[nodiscard]] velmora::wstring_t u8_to_wide(std::u8string_view text);
[[nodiscard]] velmora::wstring_t narrow_to_wide(std::string_view text);
[[nodiscard]] velmora::string_t u8_to_narrow(std::u8string_view text);
[[nodiscard]] velmora::u8string_t narrow_to_u8(std::string_view text);
[[nodiscard]] velmora::u8string_t wstring_to_u8(std::u16string_view text);

// Owned copies, for text that is kept.
[[nodiscard]] std::u16string utf8_to_wide(std::string_view text);
[[nodiscard]] std::u16string acp_to_wide(std::string_view text);
[[nodiscard]] std::string wide_to_utf8(std::u16string_view text);
[[nodiscard]] std::string wide_to_acp(std::u16string_view text);

[[nodiscard]] std::u8string sjis_to_u8string(std::string_view text);
