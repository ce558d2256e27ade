/*
 * Checks the update from the server's list to the started program. The first tests cover the
 * parsing of the list and of file names. The others use a fixture whose offer() serves a list and
 * several good and faulty downloads, whose run_check() answers the dialogs, and whose
 * program_ran() looks for the mark the program leaves. Together the number of boxes, their texts
 * and that mark show how far a check got.
 */
#include "app/network/update.h"

#include "app/network/site_fixture.h"
#include "foundation/net/http_client.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/user.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

namespace {

using namespace testing;
using namespace app::network;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int progress_dialog = 174;

TEST(UpdateList, KeysIgnoreCaseAndMustBeWhole) {
    const update_list_t list = parse_update_list("\nNAME=Foo\nname=Bar\nMajor=1\nmajor=2\nminor=3\r\n"
                                                 "filename=x\nFILE=https://a/1\nfile=https://a/2\nexec=run\nexec=no");
    EXPECT_EQ(list.values[0], "Foo");
    EXPECT_EQ(list.values[1], "2");
    EXPECT_EQ(list.values[2], "3\r") << "a CR before the LF belongs to the line";
    EXPECT_EQ(list.values[5], "run");
    // Both spellings of the key count and the order of the list is kept, while "filename" is no
    // "file": a key has to match as a whole.
    EXPECT_THAT(list.files(), ElementsAre("https://a/1", "https://a/2"));
    EXPECT_EQ(list.entries.size(), 9U);
    // Revision 0 has no letter and gives a space; from 1 on the letters count from a, so 3 is c.
    EXPECT_EQ(version_letter(0), u' ');
    EXPECT_EQ(version_letter(3), u'c');
}

TEST(UpdateList, OnlyPlainNamesBecomeFiles) {
    for (const char* name : {"setup.sh", "Update-1_2.bin"}) {
        EXPECT_TRUE(is_plain_file_name(name)) << name;
    }
    // The name comes from the server and becomes a file on disk, so path separators of both kinds,
    // leading dots, spaces, shell characters and percent escapes are refused, and so is an empty
    // name.
    for (const char* name : {"", "..", ".hidden", "a/b", "a\\b", "evil name", "$(reboot)", "%2e%2e"}) {
        EXPECT_FALSE(is_plain_file_name(name)) << name;
    }
    // The query has to go before the last slash is looked for, or "?x=/y" would give "y". The
    // function does not judge the name: ".." comes back as it is and is left to
    // is_plain_file_name.
    EXPECT_EQ(last_component("https://host/a/b/setup.sh?x=/y"), "setup.sh");
    EXPECT_EQ(last_component("https://host/a/.."), "..");
}

/// An update server with one program, whose run leaves a mark in the sandbox.
class Update : public test::site_fixture_t {
protected:
    // The mark is a file in the sandbox, since the program runs outside the test and can report in
    // no other way. The quotes keep a path with spaces in one piece.
    Update() { program = "#!/bin/sh\ntouch '" + (test::home_folder() / "updated").string() + "'\n"; }

    void offer(std::string list, security_t security = security_t::trusted) {
        serve(
            [this, list](httplib::Server& routes) {
                routes.Get("/update/list.php", [this, list](const httplib::Request&, httplib::Response& reply) {
                    std::string text = list;
                    // The server's address is known only once it runs, so the placeholder is
                    // filled in when the list is asked for. "$SERVER/" is 8 characters long, and
                    // the loop ends when none is left.
                    for (std::size_t at; (at = text.find("$SERVER/")) != std::string::npos;) {
                        text.replace(at, 8, server->url("/"));
                    }
                    reply.set_content(text, "text/plain");
                });
                routes.Get("/files/setup.sh", [this](const httplib::Request&, httplib::Response& reply) {
                    reply.set_content(program, "application/octet-stream");
                });
                routes.Get("/files/away.sh", [](const httplib::Request&, httplib::Response& reply) {
                    // Leads from HTTPS to a plain HTTP address; the faulty cases below expect this
                    // to count as a failed download.
                    reply.set_redirect("http://127.0.0.1:9/setup.sh");
                });
                routes.Get("/files/empty", [](const httplib::Request&, httplib::Response& reply) {
                    reply.set_content("", "application/octet-stream");
                });
                routes.Get("/files/cut.sh", [this](const httplib::Request&, httplib::Response& reply) {
                    // Announces twice the program's size but sends it once: the first call writes
                    // everything at offset 0, the next has an offset above 0 and breaks off. What
                    // arrives is a complete script, so only the missing length shows that the
                    // download was cut.
                    reply.set_content_provider(program.size() * 2, "application/octet-stream",
                                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                                   if (offset > 0) {
                                                       return false;
                                                   }
                                                   sink.write(program.data(), program.size());
                                                   return true;
                                               });
                });
            },
            security);
        settings::network().connect = true;
    }

    /// Runs the check, answering Yes, and returns the texts of the message boxes.
    std::vector<std::string> run_check(bool& started) {
        std::vector<std::string> boxes;
        const dialog::responder_scope_t responder([&](dialog::user_t& user) {
            if (user.dialog().id == dialog::message_box_id) {
                boxes.push_back(wide_to_utf8(user[dialog::message_text_id].text));
                // OK is tried only if the click on Yes returns false, as for a box that merely
                // reports a fault.
                user.click(IDYES) || user.click(IDOK);
            } else if (user.dialog().id == progress_dialog) {
                // The progress dialog is left to end by itself; a click here could interfere with
                // the download.
                user.wait_until([&] { return user.dialog().ended(); });
            }
        });
        started = RunUpdateCheck();
        return boxes;
    }

    // Polls because the program may finish after RunUpdateCheck has returned. A mark ends the wait
    // at once, but a false result takes the full 200 tries of 10 ms, about two seconds, for every
    // faulty case.
    bool program_ran() {
        for (int tries = 0; tries < 200; ++tries) {
            if (fs::exists(test::home_folder() / "updated")) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    std::string program;
};

TEST_F(Update, AWholeDownloadStartsTheProgram) {
    // The empty file comes first to show that a download of zero bytes is no fault and the next
    // file is still fetched.
    offer("101 update\nname=Folgrin\nmajor=1\nminor=2\nrevision=1\nfile=$SERVER/files/empty\n"
          "file=$SERVER/files/setup.sh\nexec=setup.sh\n");
    bool started = false;
    const auto boxes = run_check(started);
    ASSERT_THAT(boxes, SizeIs(1));
    // Minor 2 is shown with two digits and revision 1 as a letter, which makes 1.02a.
    EXPECT_THAT(boxes[0], StartsWith("Folgrin ver.1.02a is available."));
    EXPECT_TRUE(started);
    EXPECT_TRUE(program_ran());
    EXPECT_EQ(fs::status(test::home_folder() / ".config/HarbelinWorks/folgrin_3/update").permissions() & fs::perms::all,
              fs::perms::owner_all)
        << "only this user may enter the download folder";
}

TEST_F(Update, NothingRunsAfterAFaultyDownload) {
    struct case_t {
        std::string files;
        std::string exec;
        std::string message;
    };
    // The message tells which stage stopped the update: fetching the file, writing it or starting
    // the program. The last three cases download well but name something in exec that is not a
    // downloaded file.
    const std::vector<case_t> cases = {
        {"file=$SERVER/files/cut.sh", "cut.sh", "This file could not be downloaded"},
        {"file=$SERVER/files/missing.sh", "missing.sh", "This file could not be downloaded"},
        {"file=$SERVER/files/missing.sh?token=secret", "missing.sh", "This file could not be downloaded"},
        {"file=$SERVER/files/away.sh", "away.sh", "This file could not be downloaded"},
        {"file=$SERVER/files/..", "..", "This file could not be written"},
        {"file=$SERVER/files/empty", "setup.sh", "could not be started"},
        {"file=$SERVER/files/setup.sh", "setup.sh/..", "could not be started"},
        {"file=$SERVER/files/setup.sh", "other.sh", "could not be started"},
    };
    for (const case_t& faulty : cases) {
        offer("101\nname=X\n" + faulty.files + "\nexec=" + faulty.exec + "\n");
        bool started = true;
        const auto boxes = run_check(started);
        EXPECT_FALSE(started) << faulty.files;
        // The first box is the offer, answered with Yes, and the second reports the fault.
        ASSERT_THAT(boxes, SizeIs(2)) << faulty.files;
        EXPECT_THAT(boxes[1], HasSubstr(faulty.message)) << faulty.files;
        EXPECT_THAT(boxes[1], Not(HasSubstr("secret"))) << "a query is neither shown nor logged";
        EXPECT_FALSE(program_ran()) << faulty.files;
    }
}

TEST_F(Update, AsksOnlyATrustedServerThatOffersAnUpdate) {
    const std::string list = "101\nname=X\nfile=$SERVER/files/setup.sh\nexec=setup.sh\n";
    for (const security_t security : {security_t::untrusted, security_t::plain}) {
        offer(list, security);
        bool started = true;
        // Not even an error box appears: a server that is not trusted leaves the player
        // undisturbed.
        EXPECT_THAT(run_check(started), IsEmpty());
        EXPECT_FALSE(started);
    }
    offer("200 nothing new\n");
    bool started = true;
    EXPECT_THAT(run_check(started), IsEmpty());
    // With "101" and its line break the list is four characters longer than update_list_size; no
    // offer is made from it, although the code announces an update.
    offer("101\n" + std::string(update_list_size, 'x'));
    EXPECT_THAT(run_check(started), IsEmpty());
    EXPECT_FALSE(program_ran());
}

} // namespace
