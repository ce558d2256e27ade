/*
 * Builds the product's name and version text from the program's version strings and the current
 * language's messages. ProductVersionText formats what ReadProductInfo gathers.
 */
#include "data/locale/product_name.h"

#include "data/locale/messages.h"
#include "platform/os/format.h"

namespace {

constexpr std::int32_t version_format_message = 53;
constexpr std::int32_t name_suffix_message = 148;

} // namespace

std::u16string ProductName() {
    std::u16string name(ProductVersionString(u"FileDescription"));
    if (name.empty()) {
        name = ProgramBaseName();
    }
    const std::u16string_view suffix = system_message(name_suffix_message);
    // An empty suffix message leaves the name without a trailing space.
    return suffix.empty() ? name : os::format(u"%s %s", name, suffix);
}

ProductInfo ReadProductInfo() {
    return {ProductName(), std::u16string(ProductVersionString(u"LegalCopyright")), ProductVersion()};
}

std::u16string ProductVersionText(const ProductInfo& product) {
    const auto [major, minor, revision] = product.version;
    // Revision 0 has no letter, 1 gives 'a' and 2 gives 'b'.
    const std::u16string letter = revision == 0 ? u"" : std::u16string(1, static_cast<char16_t>(u'a' + revision - 1));
    // The message is the format, so its placeholders must match these arguments in order and type.
    return os::format(system_message(version_format_message), product.name, major, minor, letter, u"\n",
                      product.legal_notice);
}
