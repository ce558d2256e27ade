/*
 * Finds built-in texts by number without reading a file. Each table is a constant array sorted by
 * number; the message lookup picks one by group, the key name lookup has a table of its own, and
 * both end in the same binary search, which gives no value for a number without an entry. That
 * search depends on the sort order, so the order is checked while compiling. Nothing here changes
 * at run time, so the lookups need no set-up and no order of calls.
 */
#include "data/locale/builtin_messages.h"

#include <algorithm>
#include <span>

namespace {

// One entry of a table. Message texts and key names share this shape, so that one search and one
// order check serve them both.
struct numbered_text_t {
    // The key of the search, not a position: gaps are allowed, so number 9 of system_texts stands
    // at index 2. Within a table it must be unique and greater than the number before it.
    std::int32_t number;
    // A view of a string literal, which lasts as long as the program, so it can be handed out
    // without a copy. Its length is counted up to the first zero character, so a text cannot
    // contain one. Where two texts list the same characters in two forms, as 241 and 242 do with
    // 58 each, a character added to one needs its partner at the same place in the other.
    std::u16string_view text;
};

using table_t = std::span<const numbered_text_t>;

// Language files are arrays indexed by these numbers, so a number is never moved or reused.
constexpr numbered_text_t system_texts[] = {
    {1, u"Fills the whole screen with the game."},
    {2, u"Uses 32-bit colour in full screen."},

    // Marks and character sets of scenario text.
    {9, u"\u25BC"},
    {10, u"!),.:;?]}"},
    {11, u"([{'\""},
    {12, u"\u266A"},
    {13, u"\u3000 \t\r\n"},

    // Tabs of the settings dialog.
    {15, u"Volume"},
    {16, u"Message"},
    {17, u"Voice"},
    {18, u"Graphics"},
    {19, u"System information"},

    {20, u"Speed: %s"},
    {28, u"How opaque the message window is, from 0 (clear) to 255 (solid)."},
    {29, u"Keeps skipping for as long as possible."},
    {30, u"Switches between the summary and the whole log."},
    {31, u"Copies the system information to the clipboard, ready to paste into a mail to support."},
    {32, u"Stops the voice when you go on to the next message."},
    {33, u"How soon auto mode goes on to the next message."},
    {34, u"Shows readings above words that have them."},
    {35, u"Also skips messages that you have not read yet."},
    {36, u"In auto mode, skips lines that have no voice."},

    // Speeds of auto mode.
    {37, u"Very slow"},
    {38, u"Slow"},
    {39, u"Normal"},
    {40, u"Fast"},
    {41, u"Very fast"},

    {42, u"The volume of the music."},
    {43, u"The volume of sound effects."},
    {44, u"The volume of voices."},
    {47, u"The display could not be set up.\nTry another resolution or screen mode, or update your graphics driver."},
    {49, u"Makes voices louder. Loud lines may be distorted."},
    {50, u"Notices"},
    {51, u"Settings"},
    {53, u"%s Ver.%d.%02d%s%s%s"},
    {54, u"The key configuration program could not be started."},

    // Texture filters.
    {55, u"How pictures are smoothed when they are scaled. Later choices look better and run slower."},
    {56, u"None"},
    {57, u"Linear"},
    {58, u"Anisotropic x2"},
    {59, u"Anisotropic x4"},
    {60, u"Anisotropic x8"},
    {61, u"Anisotropic x16"},

    {65, u"Delay: %d.%d s"},
    {66, u"Explains the menu item that the cursor rests on."},
    {67, u"How long the cursor must rest before the explanation appears."},
    {68, u"Moves the mouse cursor to menus as they open."},
    {69, u"How fast the mouse cursor moves by itself."},
    {73, u"Shows screen effects in story scenes."},
    {74, u"The look of the mouse cursor."},
    {76, u"Switches the voices of all male characters on or off."},
    {77, u"Switches the voices of all female characters on or off."},

    // Appended to resolutions wider and narrower than 16:9.
    {78, u" (bars at the sides)"},
    {79, u" (bars above and below)"},

    // The cursor speed: a format, and speeds 1 to 4.
    {80, u"Speed: %s"},
    {81, u"Instant"},
    {82, u"Very fast"},
    {83, u"Fast"},
    {84, u"Normal"},

    // Drawing modes.
    {85, u"Best quality"},
    {86, u"Balanced"},
    {87, u"Best speed"},

    {88, u"Loading data..."},
    {89, u"Start the game"},

    // Texture sizes.
    {90, u"Full size"},
    {91, u"Half size"},
    {92, u"Quarter size"},

    {93, u" (window only)"},
    {94, u"The size of the game's picture."},
    {97, u"The precision of the depth buffer."},
    {98, u"Uses smaller textures for fields and effects."},
    {99, u"Uses smaller textures for characters."},
    {100, u"Draws in step with the display, which prevents tearing."},
    {101, u"Lets the system draw the mouse cursor. Switch this off if the cursor looks wrong."},
    {103, u"Trades picture quality for speed."},
    {104, u"Chooses full screen at the highest resolution of your display."},
    {105, u"Restores the default resolution."},
    {107, u"Uses shaders for shadows and other effects. Switch this off if the picture looks wrong."},
    {108, u"Lets you play with a game pad."},
    {109, u"Skips all movies."},
    {111, u"The game has to leave full screen for this.\nSwitch to a window?"},
    {112, u"May the game connect to the internet to show notices and check for updates?\n"
          u"You can change this later in the launcher's settings."},
    {119, u"Chooses a window of the default size."},
    {122, u"Window"},
    {123, u"Full screen"},
    {127, u"Lets the mouse wheel scroll menus and messages."},
    {128, u"Choice"},
    {129, u"Cancel"},
    {130, u"OK"},

    // The disguise; 158 is "off".
    {140, u"What F1 does while the game runs in a window."},
    {141, u"What F1 does while the game runs in full screen."},
    {142, u"Black screen"},
    {143, u"Text editor"},
    {144, u"Hide the window"},

    {145, u"No resolution is available"},
    {146, u"Reset the settings on this page to their defaults?"},
    {147, u"Switches the voice of %s on or off."},
    {148, u""}, // Follows the product name, for an edition that has a subtitle.
    {149, u"Please describe the problem, then paste the system information from the clipboard below."},

    // Updates.
    {150, u"%s ver.%d.%02d%c is available.\nUpdate now?"},
    {151, u"You can switch the update check off in the launcher's settings."},
    {152, u"Downloading %s ver.%d.%02d%c"},
    {153, u"Stop the update?"},
    {154, u"This file could not be downloaded:\n%s\nThe update has been stopped."},
    {155, u"This file could not be written:\n%s\nThe update has been stopped."},
    {156, u"%s (%s/%s)\n%d.%01d%%"},

    {158, u"Off"},
    {159, u" support request"}, // Follows the product name in the subject of a mail.

    // The network and the account.
    {160, u"Lets the game connect to the internet."},
    {161, u"Looks for a newer version each time the game starts."},
    {162, u"The user name of your account."},
    {163, u"The password of your account."},
    {164, u"Tries to sign in with this user name and password."},
    {165, u"Removes the user name and password from this computer."},
    {166, u"Remove the stored user name and password?"},
    {167, u"The server could not be reached."},
    {168, u"Signed in"},
    {169, u"Connecting..."},
    {170, u"Test connection"},
    {171, u"Signing in failed. The user name or password may be wrong, or the server may be out of reach.\n"
          u"Start without signing in?"},
    {173, u"\nSigned in as %s."},

    // Posting a screenshot.
    {175, u"Sending..."},
    {176, u"Please enter a comment."},
    {177, u"Post the screenshot with this comment?"},
    {178, u"The post will be public."},
    {179, u"The post will be marked as secret."},

    {180, u"Hides the buttons of the message window while you are not using them."},
    {181, u"How fast the characters of a message appear."},
    {182, u"Messages will appear at this speed."},
    {183, u"Shows messages that you have already read in another colour."},
    {184, u"The volume of everything together."},
    {185, u"Mutes everything."},
    {186, u"Mutes the music."},
    {187, u"Mutes sound effects."},
    {188, u"Mutes voices."},
    {189, u"Mutes background voices."},
    {192, u"Keeps loaded pictures in memory, so that they appear faster the next time."},
    {193, u"Plays movies with the newer method."},
    {194, u"Pauses the game while another window is active."},
    {195, u"Makes distant textures smoother, for a little more video memory."},
    {196, u"Switches desktop effects off while the game runs."},
    {197, u"No supported resolution was found. Changing the full screen or D3D9On12 option may help.\nStart anyway?"},
    {198, u"Resets the settings on this page to their defaults."},
    {199, u"Prefers Direct3D 9 on 12 for drawing."},
    {202, u"The volume of the voice of %s."},
    {203, u"Chooses the font of messages."},

    // The game pad.
    {205, u"Which game pad to use."},
    {206, u" (connected)"},
    {207, u"Controller %d%s"},
    {208, u"Auto"},
    {209, u"Choose"},

    {212, u"AaBbYyZz_"},
    {214, u"italic|Italic|ITALIC|oblique|Oblique|OBLIQUE"}, // Styles that the font chooser leaves out.
    {215, u"(none chosen)"},
    {216, u"About %s"},
    {223, u"\u3000"},
    {224, u"// Variables"}, // The line of "_variable.esc" that the declarations follow.
    {226, u"Return to the game"},

    // The full-width comma and full stop, and their half-width forms.
    {227, u"\u3001\u3002"},
    {228, u"\uFF64\uFF61"},

    {230, u"%s website%s"},
    {231, u"%s web page%s"},
    {232, u"Display %d"},
    {234, u"The volume of background voices."},

    // Captions of message boxes.
    {235, u"Error"},
    {236, u"Warning"},
    {237, u"Question"},
    {238, u"Information"},

    // Half-width characters, each set followed by the same characters in full width.
    {241, u"ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ"},
    {242, u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテ"
          u"トナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜"},
    {243, u"!\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~"},
    {244, u"！＂＃＄％＆＇（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠［＼］＾＿｀｛｜｝～"},

    // The language.
    {245, u"The game could not restart itself. The new language will be used the next time you start it."},
    {246, u"Changes the language. The game restarts to apply it."},
    {247, u"The language of the game."},
    {248, u"Closes this window without choosing a language."},
    {249, u"Uses the selected language."},
};

// Here the numbers run from 0 to 56 without a gap. The lookup fills in no placeholders: number 16
// comes out with its %d and number 33 with its %s still in place, so a reworded text must keep the
// same placeholders in the same order. Adjacent literals are joined with nothing between them, so
// the space that ends the first piece of 54 and 55 is what keeps the words on either side of the
// break apart.
constexpr numbered_text_t saveload_texts[] = {
    {0, u"Save"},
    {1, u"Load"},
    {2, u"Import"},
    {3, u"Yes"},
    {4, u"No"},
    {5, u"OK"},
    {6, u"(empty)"},
    {7, u"Back"},
    {8, u"System"},
    {9, u"Quick save"},
    {10, u"Quick load"},
    {11, u"Settings"},
    {12, u"Return to title"},
    {13, u"Quit game"},
    {14, u"Quit the game?"},
    {15, u"Return to the title?\nProgress that is not saved will be lost."},
    {16, u"No. %d"},
    {17, u"No. %d (Quick)"},
    {18, u"Auto %d"},
    {19, u"Suspended"},
    {20, u"Auto"},
    {21, u"NEW"},
    {22, u"Copy"},
    {23, u"Swap"},
    {24, u"Delete"},
    {25, u"Choose where to save."},
    {26, u"Choose a save to load."},
    {27, u"Choose a save of %s."},
    {28, u"Choose a save to copy."},
    {29, u"Choose where to copy %s."},
    {30, u"Choose a save to move."},
    {31, u"Choose the slot to swap with %s."},
    {32, u"Choose a save to delete."},
    {33, u"Save to %s?"},
    {34, u"Overwrite %s?"},
    {35, u"Load %s?\nProgress that is not saved will be lost."},
    {36, u"Delete %s?\nThis cannot be undone."},
    {37, u"Import %s?\nProgress that is not saved will be lost."},
    {38, u"Saved to %s."},
    {39, u"The game cannot be saved now."},
    {40, u"The game could not be saved to %s.\nThe disk may be full or write-protected."},
    {41, u"%s could not be loaded.\nThe file is damaged, or does not belong to this game."},
    {42, u"There is no save in %s."},
    {43, u"The save could not be copied."},
    {44, u"The saves could not be swapped."},
    {45, u"The save could not be deleted."},
    {46, u"%s cannot be imported.\nIt is damaged, or was saved during a battle."},
    // The title, script and label that a save from the import folder is given.
    {47, u"Imported save"},
    {48, u"start"},
    {49, u"top"},

    {50, u"No saves of %s were found."},
    {51, u"%s could not be saved."},
    {52, u"Susp."},
    {53, u"(damaged)"},
    {54, u"The save could not be copied, nor the slot put back as it was.\nIt will be put right the next time the game "
         u"starts."},
    {55, u"The saves could not be swapped, nor the slots put back as they were.\nThey will be put right the next time "
         u"the game starts."},
    {56, u"The save in %s is damaged. Overwrite it?"},
};

// The numbers count from 0 and the labels from 1: number 0 gives "1" and number 19 gives "20".
// Number 20 is past the last entry and gives no text.
constexpr numbered_text_t pad_dinput_texts[] = {
    {0, u"1"},   {1, u"2"},   {2, u"3"},   {3, u"4"},   {4, u"5"},   {5, u"6"},   {6, u"7"},
    {7, u"8"},   {8, u"9"},   {9, u"10"},  {10, u"11"}, {11, u"12"}, {12, u"13"}, {13, u"14"},
    {14, u"15"}, {15, u"16"}, {16, u"17"}, {17, u"18"}, {18, u"19"}, {19, u"20"},
};

// Entries 0 to 3 carry bracketed tags around their letter, as in "[67ff00]A[]", while 4 to 9 are
// plain. The lookup returns the tags as part of the text, so code that shows or measures these
// names has to allow for them.
constexpr numbered_text_t pad_xinput_texts[] = {
    {0, u"[67ff00]A[]"}, {1, u"[ff4200]B[]"}, {2, u"[00bdff]X[]"}, {3, u"[ffff00]Y[]"}, {4, u"LB"},
    {5, u"RB"},          {6, u"Back"},        {7, u"Start"},       {8, u"LStick"},      {9, u"RStick"},
};

// The four tabbed lines of text 14 describe the sort modes in the same order as their names in 17
// to 20: never, in the camp only, always, automatic. Moving a line or a name without its partner
// would put an explanation beside the wrong mode. Numbers 12, 13 and 15 have no entry, so asking
// for them gives no text.
constexpr numbered_text_t app_texts[] = {
    {10, u"Always runs battles at fast-forward speed."},
    {11, u"Always shows information about units in battle."},
    // The camp's balloons take this apart: a line that starts with a tab for each mode, then a closing note.
    {14, u"When item lists offer to organize their items.\n"
         u"\tItem lists never offer to organize.\n"
         u"\tItem lists offer to organize in the camp, but not in a dungeon.\n"
         u"\tItem lists always offer to organize.\n"
         u"\tItem lists are organized whenever they open.\n"
         u"Hold Shift while a list opens to be offered the choice anyway."},
    {16, u"Stops for a moment when an enemy comes into view."},
    // Sort modes.
    {17, u"Never"},
    {18, u"In the camp only"},
    {19, u"Always"},
    {20, u"Automatic"},
};

// Picks the table of a group. The arrays convert to spans that take their length from the array
// type, so an added entry is found without a count to update. A span only points at its array,
// which is constant and lasts as long as the program, so it may be returned by value.
constexpr table_t table_of(message_group_t group) {
    // There is no default label, so a compiler that checks switches over enumerations can report
    // an enumerator that has no table.
    switch (group) {
    case message_group_t::system: return system_texts;
    case message_group_t::saveload: return saveload_texts;
    case message_group_t::pad_dinput: return pad_dinput_texts;
    case message_group_t::pad_xinput: return pad_xinput_texts;
    case message_group_t::app: return app_texts;
    }
    // Reached when the value matches no case, which a cast from an integer can bring about. The
    // empty span makes the search end at once without a text.
    return {};
}

// Whether each number is greater than the one before it. An empty table and a table of one entry
// pass, as they have no neighbours to compare.
constexpr bool ascends(table_t table) {
    // Looks for the first neighbours whose left number is greater than or equal to the right one;
    // reaching the end means that there are none. Comparing with "greater or equal" also catches
    // duplicates: 15, 20, 28 passes, but 15, 20, 20 stops at the first 20 and fails. A repeated
    // number would otherwise hide its second text, since the search stops at the first match.
    return std::ranges::adjacent_find(table, std::ranges::greater_equal(), &numbered_text_t::number) == table.end();
}

// A misplaced entry stops the build here. Without this check the binary search could miss texts
// that are in the table, and only for some numbers, which would be hard to notice. A new group
// needs its table added here as well as to table_of.
static_assert(ascends(system_texts) && ascends(saveload_texts) && ascends(pad_dinput_texts) &&
              ascends(pad_xinput_texts) && ascends(app_texts));

// Names of keys by key number, kept apart from the message groups, so no group leads here. The
// numbers up to 0x6F agree with the Windows virtual-key codes. 0x6C has no entry: the search for
// it stops at 0x6D, the numbers differ, and no name is given.
constexpr numbered_text_t fixed_key_names[] = {
    {0x13, u"Pause"},       {0x60, u"NumPad0"},        {0x61, u"NumPad1"},       {0x62, u"NumPad2"},
    {0x63, u"NumPad3"},     {0x64, u"NumPad4"},        {0x65, u"NumPad5"},       {0x66, u"NumPad6"},
    {0x67, u"NumPad7"},     {0x68, u"NumPad8"},        {0x69, u"NumPad9"},       {0x6A, u"NumPadMultiply"},
    {0x6B, u"NumPadAdd"},   {0x6D, u"NumPadSubtract"}, {0x6E, u"NumPadDecimal"}, {0x6F, u"NumPadDivide"},
    {0xC3, u"NumPadEnter"},
};

// This table goes through the same binary search, so it needs the same strict order; hexadecimal
// numbers make a slip easy to overlook.
static_assert(ascends(fixed_key_names));

// Serves both public lookups. It needs a table in ascending order and accepts any number, negative
// ones included; a number that is not in the table gives an empty optional rather than an error.
std::optional<std::u16string_view> find_text(table_t table, std::int32_t number) {
    // Finds the first entry whose number is not less than the one sought. The empty braces keep
    // the default "less" comparison, and the projection applies it to the number alone, so no
    // dummy entry has to be built for the search.
    const auto found = std::ranges::lower_bound(table, number, {}, &numbered_text_t::number);
    // The first entry not below the number may be a later one: 3 in system_texts lands on 9, so
    // the numbers must be compared as well. The test for the end comes first because a number
    // above the last one, such as 250 there, leaves no entry to read.
    return found != table.end() && found->number == number ? std::optional(found->text) : std::nullopt;
}

} // namespace

// Numbers mean something only together with their group: 19 is "System information" in the system
// group, "Suspended" in the saveload group and "20" in the pad_dinput group. An empty optional
// means that the group has no such number, so the caller must test it before using the text.
std::optional<std::u16string_view> builtin_message_text(message_group_t group, std::int32_t number) {
    return find_text(table_of(group), number);
}

// Takes a key number, not a message number: 0x13 is 19 in decimal, yet here it gives "Pause". Only
// the keys listed in fixed_key_names have a name; any other key gives an empty optional, and the
// caller has to find its name in another way or do without.
std::optional<std::u16string_view> fixed_name_text(std::int32_t key) {
    return find_text(fixed_key_names, key);
}
