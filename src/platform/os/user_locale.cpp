#include "platform/os/user_locale.h"

#include "platform/os/format.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace os {
namespace {

constexpr std::uint16_t us_english = 0x0409;

/// Not ICU's default locale, which is read once and knows only LC_MESSAGES.
icu::Locale locale_for(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        const char* const value = std::getenv(variable);
        if (!value || !*value) {
            continue;
        }
        const std::string name(value, std::strcspn(value, ".@"));
        icu::Locale locale(name.c_str());
        if (name == "C" || name == "POSIX" || locale.isBogus()) {
            break;
        }
        // A bare language gets its usual country, without which it has no number.
        UErrorCode status = U_ZERO_ERROR;
        locale.addLikelySubtags(status);
        return {locale.getLanguage(), locale.getCountry()};
    }
    return icu::Locale::getUS();
}

std::u16string to_string(const icu::UnicodeString& text) {
    return {text.getBuffer(), static_cast<std::size_t>(text.length())};
}

/// The fields named by the skeleton, in the user's order and with the user's separators. Empty on failure.
std::u16string localized(const local_time_t& time, const char16_t* skeleton) {
    using namespace std::chrono;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateFormat> writer(
        icu::DateFormat::createInstanceForSkeleton(skeleton, locale_for("LC_TIME"), status));
    if (U_FAILURE(status)) {
        return {};
    }
    // The fields are local already, so they pass through a zone without an offset.
    writer->setTimeZone(*icu::TimeZone::getGMT());
    const auto moment = sys_days(year(time.year) / time.month / time.day) + hours(time.hour) + minutes(time.minute) +
                        seconds(time.second);
    icu::UnicodeString written;
    writer->format(duration<double, std::milli>(moment.time_since_epoch()).count(), written);
    // Few fonts have the narrow no-break space that goes before "PM".
    return to_string(written.findAndReplace(u'\u202f', u' '));
}

} // namespace

std::uint16_t user_language_id() {
    const auto id = static_cast<std::uint16_t>(locale_for("LC_MESSAGES").getLCID());
    return id != 0 ? id : us_english;
}

std::u16string user_language_name() {
    icu::UnicodeString name;
    return to_string(locale_for("LC_MESSAGES").getDisplayName(icu::Locale::getUS(), name));
}

std::u16string date_text(const local_time_t& time) {
    const std::u16string text = localized(time, u"yMMdd");
    return text.empty() ? format(u"%04d-%02d-%02d", time.year, time.month, time.day) : text;
}

std::u16string time_text(const local_time_t& time) {
    const std::u16string text = localized(time, u"jms");
    return text.empty() ? format(u"%02d:%02d:%02d", time.hour, time.minute, time.second) : text;
}

} // namespace os
