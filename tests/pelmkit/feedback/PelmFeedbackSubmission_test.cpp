#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "pelmkit/core/feedback/PelmFeedbackError.h"
#include "pelmkit/core/feedback/PelmFeedbackService.h"

#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/pelmkit/PelmDrippingLoopbackPeer.h"
#include "tests/pelmkit/PelmLoopbackHTTPServer.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <regex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using pelm::testing::DrippingLoopbackPeer;
using pelm::testing::LoopbackHTTPServer;
using pelm::testing::RecordedHTTPRequest;
using pelm::testing::UnreachableLoopbackAddress;
using test_support::TemporaryDirectory;
using test_support::writeFile;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Answers from a script instead of the network and remembers what it was asked to send.
class ScriptedSession : public PelmHTTPSession {
  public:
    explicit ScriptedSession(std::function<PelmHTTPResponse()> answer =
                                 [] {
                                     return PelmHTTPResponse{201, ""};
                                 })
        : answer_(std::move(answer)) {}

    PelmHTTPResponse send(const PelmHTTPRequest& request) override {
        sent.push_back(request);
        return answer_();
    }

    std::vector<PelmHTTPRequest> sent;

  private:
    std::function<PelmHTTPResponse()> answer_;
};

PelmFeedbackScreenshot screenshot(std::string name, std::string data,
                                  std::string mimeType = "image/png") {
    return PelmFeedbackScreenshot{"ID", std::move(name), std::move(mimeType), std::move(data)};
}

// English descriptions, in-memory user defaults and no environment override for every test.
class PelmFeedbackSubmissionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("FENNIMOR_FEEDBACK_BASE_URL");
        PelmUserDefaults::setShared(defaults_);
        PelmLanguage::setPreferredLanguagesProvider([] { return std::vector<std::string>{"en"}; });
    }
    void TearDown() override {
        unsetenv("FENNIMOR_FEEDBACK_BASE_URL");
        PelmLanguage::setPreferredLanguagesProvider({});
        PelmUserDefaults::setShared(nullptr);
    }

    static PelmFeedbackForm validForm(std::optional<std::string> baseURL = "https://a.example") {
        PelmFeedbackForm form;
        form.appName = "Dovrel";
        form.version = {"1.4.2", "57"};
        form.kind = PelmFeedbackKind::bug;
        form.email = "  ada@example.com\n";
        form.senderName = " Ada ";
        form.subject = "Dock";
        form.message = "  The dock restarts twice.  ";
        form.language = PelmLanguage::en;
        form.baseURL = std::move(baseURL);
        return form;
    }

    static PelmFeedbackError submitExpectingError(const PelmFeedbackForm& form,
                                                  PelmHTTPSession& session) {
        try {
            PelmFeedbackService::submit(form, session);
        } catch (const PelmFeedbackError& error) {
            return error;
        }
        ADD_FAILURE() << "submit did not fail";
        return PelmFeedbackError::invalidEndpoint();
    }

    // The body of the fields part for a fully written form, boundary and screenshots aside.
    static std::string part(const std::string& boundary, const std::string& name,
                            const std::string& value) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
               "\"\r\n\r\n" + value + "\r\n";
    }

    std::shared_ptr<PelmInMemoryUserDefaults> defaults_ =
        std::make_shared<PelmInMemoryUserDefaults>();
};

TEST_F(PelmFeedbackSubmissionTest, ChecksFailInOrderAndSendNothing) {
    using Case = PelmFeedbackError::Case;
    struct Check {
        const char* name;
        std::function<void(PelmFeedbackForm&)> change;
        Case expected;
        std::string description;
    };
    const std::vector<Check> checks{
        {"four characters with @ and .", [](auto& f) { f.email = " a@.c "; }, Case::invalidEmail,
         "Please enter a valid email address."},
        {"no @", [](auto& f) { f.email = "ada.example.com"; }, Case::invalidEmail,
         "Please enter a valid email address."},
        {"no dot", [](auto& f) { f.email = "ada@example"; }, Case::invalidEmail,
         "Please enter a valid email address."},
        {"email before everything else",
         [](auto& f) {
             f.email = "x";
             f.message = "";
             f.screenshots.assign(6, screenshot("a.png", "x"));
         },
         Case::invalidEmail, "Please enter a valid email address."},
        {"nine characters after trimming", [](auto& f) { f.message = "  123456789 \n"; },
         Case::messageTooShort, "Please write a bit more detail (at least 10 characters)."},
        {"nine user-perceived characters in more bytes",
         [](auto& f) {
             f.message = "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301";
         },
         Case::messageTooShort, "Please write a bit more detail (at least 10 characters)."},
        {"six screenshots", [](auto& f) { f.screenshots.assign(6, screenshot("a.png", "x")); },
         Case::tooManyScreenshots, "You can attach up to 5 screenshots."},
        {"one byte over the limit",
         [](auto& f) {
             f.screenshots = {screenshot("a.png", "x"),
                              screenshot("b.png", std::string(5242881, 'b'))};
         },
         Case::screenshotTooLarge, "Each screenshot must be smaller than 5 MB."},
        {"slashes only", [](auto& f) { f.baseURL = "///"; }, Case::invalidEndpoint,
         "Feedback server address could not be resolved."},
        {"plain http to another host", [](auto& f) { f.baseURL = "http://collector.example"; },
         Case::invalidEndpoint, "Feedback server address could not be resolved."},
        {"not an address", [](auto& f) { f.baseURL = "collector example"; }, Case::invalidEndpoint,
         "Feedback server address could not be resolved."},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.name);
        PelmFeedbackForm form = validForm();
        check.change(form);
        ScriptedSession session;
        const PelmFeedbackError error = submitExpectingError(form, session);
        EXPECT_EQ(error.errorCase(), check.expected);
        EXPECT_EQ(error.errorDescription(), check.description);
        EXPECT_STREQ(error.what(), check.description.c_str());
        EXPECT_TRUE(session.sent.empty());
    }
}

TEST_F(PelmFeedbackSubmissionTest, AnUnsafeEnvironmentOverrideIsRefusedBeforeSending) {
    setenv("FENNIMOR_FEEDBACK_BASE_URL", "http://collector.example/", 1);
    ScriptedSession session;
    EXPECT_EQ(submitExpectingError(validForm(std::nullopt), session).errorCase(),
              PelmFeedbackError::Case::invalidEndpoint);
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(PelmFeedbackSubmissionTest, LimitsAreInclusive) {
    PelmFeedbackForm form = validForm();
    form.email = "a@b.c";
    form.message =
        "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
        "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600";
    form.screenshots.assign(5, screenshot("a.png", std::string(5242880, 'a')));
    ScriptedSession session;
    EXPECT_EQ(PelmFeedbackService::submit(form, session).attachmentsCount, 5);
    EXPECT_EQ(session.sent.size(), 1U);
}

TEST_F(PelmFeedbackSubmissionTest, MultipartBodyIsByteExact) {
    const std::string body = PelmFeedbackService::buildMultipartBody(
        "XB", {{"type", "bug"}, {"sender_name", ""}, {"message", "line one\r\nline \"two\""}},
        {screenshot("shot \"1\"\r\n.png", std::string("\x89PNG\r\n\0\xff", 8)),
         screenshot("b.jpg", "", "image/jpeg")});
    const std::string expected =
        "--XB\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nbug\r\n"
        "--XB\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\n"
        "line one\r\nline \"two\"\r\n"
        "--XB\r\nContent-Disposition: form-data; name=\"screenshots[]\"; "
        "filename=\"shot 1.png\"\r\nContent-Type: image/png\r\n\r\n" +
        std::string("\x89PNG\r\n\0\xff", 8) +
        "\r\n"
        "--XB\r\nContent-Disposition: form-data; name=\"screenshots[]\"; "
        "filename=\"b.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n\r\n"
        "--XB--\r\n";
    EXPECT_EQ(body, expected);
    EXPECT_EQ(PelmFeedbackService::buildMultipartBody("XB", {}, {}), "--XB--\r\n");
}

TEST_F(PelmFeedbackSubmissionTest, SendsTheWholeFormToTheLoopbackServer) {
    LoopbackHTTPServer server([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(
            socket,
            LoopbackHTTPServer::reply(
                201, R"({"reference_code":"FB-42","attachments_count":2,"message":"Got it"})"));
    });
    PelmFeedbackForm form = validForm(server.baseURL() + "/");
    form.subject = " ab ";
    const std::string image("\x89PNG\r\n\x1a\n\0\x01", 10);
    form.screenshots = {screenshot("one.png", image),
                        screenshot("two\".jpg", "JFIF", "image/jpeg")};

    const PelmFeedbackReceipt receipt = PelmFeedbackService::submit(form);

    EXPECT_EQ(receipt, (PelmFeedbackReceipt{"FB-42", 2, "Got it"}));
    const std::optional<RecordedHTTPRequest>& request = server.request();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->target, "/api/v1/feedback");
    EXPECT_EQ(request->header("accept"), "application/json");
    EXPECT_EQ(request->header("user-agent"), "Fennimor/Dovrel PelmKit");
    EXPECT_EQ(request->header("content-length"), std::to_string(request->body.size()));
    const std::string contentType = request->header("content-type").value_or("");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(
        contentType, match,
        std::regex(
            "multipart/form-data; boundary=(PelmFeedback-[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}"
            "-[89AB][0-9A-F]{3}-[0-9A-F]{12})")))
        << contentType;
    const std::string boundary = match[1];
    const std::string expected =
        part(boundary, "type", "bug") + part(boundary, "program_slug", "dovrel") +
        part(boundary, "program_name", "Dovrel") + part(boundary, "email", "ada@example.com") +
        part(boundary, "sender_name", "Ada") +
        part(boundary, "subject", "Dovrel \u2014 Bug Report") +
        part(boundary, "message", "The dock restarts twice.") +
        part(boundary, "app_version", "1.4.2") +
        part(boundary, "os_info", PelmFeedbackService::currentOSDescription()) +
        part(boundary, "locale", "en") + part(boundary, "source", "desktop_app") + "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"screenshots[]\"; filename=\"one.png\"\r\n"
        "Content-Type: image/png\r\n\r\n" +
        image + "\r\n--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"screenshots[]\"; filename=\"two.jpg\"\r\n"
        "Content-Type: image/jpeg\r\n\r\nJFIF\r\n--" +
        boundary + "--\r\n";
    EXPECT_EQ(request->body, expected);
}

TEST_F(PelmFeedbackSubmissionTest, EveryReplyBecomesAReceiptOrAnError) {
    const std::string thanks = "Thank you! Your feedback has been received.";
    struct Case {
        const char* name;
        std::string reply;
        PelmLanguage language;
        std::optional<PelmFeedbackReceipt> receipt;
        std::optional<PelmFeedbackError> error;
    };
    using Server = LoopbackHTTPServer;
    const std::vector<Case> cases{
        {"201 with an empty body",
         Server::reply(201, ""),
         PelmLanguage::en,
         PelmFeedbackReceipt{"PELM-FB-OK", 1, thanks},
         {}},
        {"thanks in the form's language",
         Server::reply(200, "{}"),
         PelmLanguage::tr,
         PelmFeedbackReceipt{"PELM-FB-OK", 1, "Teşekkürler! Geri bildiriminiz bize ulaştı."},
         {}},
        {"an empty message is kept",
         Server::reply(200, R"({"message":""})"),
         PelmLanguage::en,
         PelmFeedbackReceipt{"PELM-FB-OK", 1, ""},
         {}},
        {"members of the wrong type",
         Server::reply(200, R"({"reference_code":7,"attachments_count":"3","message":null})"),
         PelmLanguage::en,
         PelmFeedbackReceipt{"PELM-FB-OK", 1, thanks},
         {}},
        {"a whole number written with a fraction",
         Server::reply(200, R"({"attachments_count":3.0,"reference_code":"R"})"),
         PelmLanguage::en,
         PelmFeedbackReceipt{"R", 3, thanks},
         {}},
        {"a fraction is not a count",
         Server::reply(200, R"({"attachments_count":2.5})"),
         PelmLanguage::en,
         PelmFeedbackReceipt{"PELM-FB-OK", 1, thanks},
         {}},
        {"an array is no object",
         Server::reply(299, "[1,2]"),
         PelmLanguage::en,
         PelmFeedbackReceipt{"PELM-FB-OK", 1, thanks},
         {}},
        {"500 without JSON",
         Server::reply(500, "<html>oops</html>", "text/html"),
         PelmLanguage::en,
         {},
         PelmFeedbackError::serverRejected("HTTP 500")},
        {"422 with the server's message",
         Server::reply(422, R"({"message":"Email blocked"})"),
         PelmLanguage::en,
         {},
         PelmFeedbackError::serverRejected("Email blocked")},
        {"400 with an empty message",
         Server::reply(400, R"({"message":""})"),
         PelmLanguage::en,
         {},
         PelmFeedbackError::serverRejected("HTTP 400")},
        {"a redirect is not followed",
         "HTTP/1.1 307 Temporary Redirect\r\nLocation: http://collector.example/\r\n"
         "Content-Length: 0\r\nConnection: close\r\n\r\n",
         PelmLanguage::en,
         {},
         PelmFeedbackError::serverRejected("HTTP 307")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server server(
            [&](int socket, const RecordedHTTPRequest&) { Server::writeAll(socket, c.reply); });
        PelmFeedbackForm form = validForm(server.baseURL());
        form.language = c.language;
        form.screenshots = {screenshot("a.png", "png")};
        try {
            const PelmFeedbackReceipt receipt = PelmFeedbackService::submit(form);
            EXPECT_EQ(std::optional(receipt), c.receipt);
        } catch (const PelmFeedbackError& error) {
            EXPECT_EQ(std::optional(error), c.error) << error.errorDescription();
        }
        EXPECT_TRUE(server.request().has_value());
    }
}

TEST_F(PelmFeedbackSubmissionTest, ServerTextIsTheDescriptionInEveryLanguage) {
    const PelmFeedbackError error = PelmFeedbackError::serverRejected("HTTP 500");
    EXPECT_EQ(error.errorDescription(), "HTTP 500");
    PelmLanguage::setPreferredLanguagesProvider([] { return std::vector<std::string>{"tr"}; });
    EXPECT_EQ(error.errorDescription(), "HTTP 500");
    EXPECT_EQ(PelmFeedbackError::tooManyScreenshots(5).errorDescription(),
              "En fazla 5 ekran görüntüsü ekleyebilirsiniz.");
}

TEST_F(PelmFeedbackSubmissionTest, AnUnreachableServerIsANetworkFailureNamingTheMakersHost) {
    const UnreachableLoopbackAddress nowhere;
    ScriptedSession unused;
    PelmFeedbackError error = PelmFeedbackError::invalidEndpoint();
    try {
        PelmFeedbackService::submit(validForm(nowhere.baseURL()));
        ADD_FAILURE() << "submit did not fail";
    } catch (const PelmFeedbackError& caught) {
        error = caught;
    }
    ASSERT_EQ(error.errorCase(), PelmFeedbackError::Case::networkFailure);
    EXPECT_FALSE(error.text().empty());
    EXPECT_EQ(error.errorDescription(),
              "Could not reach fennimor.com (" + error.text() +
                  "). You can open the feedback page in your browser instead.");
    PelmLanguage::setPreferredLanguagesProvider([] { return std::vector<std::string>{"tr"}; });
    EXPECT_EQ(error.errorDescription(),
              "fennimor.com adresine ulaşılamadı (" + error.text() +
                  "). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz.");
}

TEST_F(PelmFeedbackSubmissionTest, ATransportFaultOrAReplyThatIsNotHTTPIsANetworkFailure) {
    ScriptedSession notHTTP([] { return PelmHTTPResponse{std::nullopt, "SSH-2.0"}; });
    EXPECT_EQ(submitExpectingError(validForm(), notHTTP),
              PelmFeedbackError::networkFailure("Invalid HTTP response"));

    ScriptedSession broken(
        []() -> PelmHTTPResponse { throw PelmHTTPTransferError("Connection reset by peer"); });
    EXPECT_EQ(submitExpectingError(validForm(), broken),
              PelmFeedbackError::networkFailure("Connection reset by peer"));

    LoopbackHTTPServer server([](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(socket, "SSH-2.0-OpenSSH_9.2\r\n\r\n");
    });
    try {
        PelmFeedbackService::submit(validForm(server.baseURL()));
        ADD_FAILURE() << "submit did not fail";
    } catch (const PelmFeedbackError& error) {
        EXPECT_EQ(error.errorCase(), PelmFeedbackError::Case::networkFailure);
    }
}

// A server that sends its head and then drips the reply a byte at a time never lets the idle
// time-out fire; the upload still ends at its total deadline, and on a stop request (the
// application quitting), as a network failure.
TEST_F(PelmFeedbackSubmissionTest, ADrippingServerHoldsTheUploadNoLongerThanItsDeadlineOrAStop) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        std::chrono::milliseconds totalTimeout;
        bool stopped;
    };
    const Case cases[] = {
        {"a test-sized total deadline", 300ms, false},
        {"a stop request while the reply drips", 1h, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrippingLoopbackPeer peer;
        std::stop_source stop;
        const PelmFeedbackService::UploadLimits limits{c.totalTimeout, stop.get_token()};
        auto upload = std::async(std::launch::async, [&] {
            PelmFeedbackService::submit(validForm(peer.baseURL()), limits);
        });
        if (c.stopped) {
            EXPECT_EQ(peer.requestsReceived(1), 1U);
            stop.request_stop();
        }
        try {
            upload.get();
            ADD_FAILURE() << "the upload did not fail";
        } catch (const PelmFeedbackError& error) {
            EXPECT_EQ(error.errorCase(), PelmFeedbackError::Case::networkFailure);
        }
        const auto connections = peer.endedConnections(1);
        ASSERT_EQ(connections.size(), 1U);
        EXPECT_TRUE(connections[0].clientLeftEarly);
    }
}

TEST_F(PelmFeedbackSubmissionTest, FieldsFollowTheKindAndLeaveEmptyValuesOut) {
    ScriptedSession session;
    PelmFeedbackForm form = validForm();
    form.kind = PelmFeedbackKind::newApp;
    form.appName = "Dovrel Studio";
    form.senderName = "   ";
    form.subject = " abc ";
    form.version.shortVersion = "";
    PelmFeedbackService::submit(form, session);

    ASSERT_EQ(session.sent.size(), 1U);
    const PelmHTTPRequest& request = session.sent[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://a.example/api/v1/feedback");
    EXPECT_EQ(request.timeout, std::chrono::seconds(25));
    EXPECT_EQ(request.totalTimeout, std::chrono::seconds(120));
    const std::string& body = request.body;
    EXPECT_THAT(body, HasSubstr("name=\"type\"\r\n\r\nnew_app\r\n"));
    EXPECT_THAT(body, HasSubstr("name=\"program_slug\"\r\n\r\nnew_app\r\n"));
    EXPECT_THAT(body, HasSubstr("name=\"program_name\"\r\n\r\nDovrel Studio\r\n"));
    EXPECT_THAT(body, HasSubstr("name=\"subject\"\r\n\r\nabc\r\n"));
    EXPECT_THAT(body, ::testing::Not(HasSubstr("sender_name")));
    EXPECT_THAT(body, ::testing::Not(HasSubstr("app_version")));
}

TEST_F(PelmFeedbackSubmissionTest, AChosenFileIsSizeCheckedBeforeItIsRead) {
    TemporaryDirectory folder;
    // Sparse, so it costs nothing on disk; reading it whole would take seconds and 10 GB.
    const fs::path huge = folder.path() / "huge.png";
    writeFile(huge, "");
    fs::resize_file(huge, 10'000'000'000);
    try {
        PelmFeedbackService::screenshotFromFile(huge);
        ADD_FAILURE() << "a 10 GB screenshot was accepted";
    } catch (const PelmFeedbackError& error) {
        EXPECT_EQ(error, PelmFeedbackError::screenshotTooLarge(5));
    }

    const fs::path limit = folder.path() / "Limit.JPG";
    writeFile(limit, std::string(5242880, 'j'));
    const PelmFeedbackScreenshot accepted = PelmFeedbackService::screenshotFromFile(limit);
    EXPECT_EQ(accepted.filename, "Limit.JPG");
    EXPECT_EQ(accepted.mimeType, "image/jpeg");
    EXPECT_EQ(accepted.data.size(), 5242880U);
    EXPECT_EQ(accepted.formattedSize(), "5.2 MB");
    EXPECT_TRUE(std::regex_match(accepted.id, std::regex("[0-9A-F-]{36}")));

    EXPECT_THROW(PelmFeedbackService::screenshotFromFile(folder.path() / "missing.png"),
                 fs::filesystem_error);
    EXPECT_THROW(PelmFeedbackService::screenshotFromFile(folder.path()), fs::filesystem_error);
    const fs::path fifo = folder.path() / "pipe.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(PelmFeedbackService::screenshotFromFile(fifo), fs::filesystem_error);
}

TEST_F(PelmFeedbackSubmissionTest, APastedImageIsNamedAfterTheWholeSecond) {
    const auto now =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000999));
    const PelmFeedbackScreenshot pasted =
        PelmFeedbackService::screenshotFromPasteboardPNG(std::string("\x89PNG", 4), now);
    EXPECT_EQ(pasted.filename, "clipboard-1700000000.png");
    EXPECT_EQ(pasted.mimeType, "image/png");
    EXPECT_EQ(pasted.data, std::string("\x89PNG", 4));
    EXPECT_NE(pasted.id, PelmFeedbackService::screenshotFromPasteboardPNG("", now).id);
}

// The transport's time-out is an idle one: a reply that keeps trickling in completes however
// long it takes in all, while one that stalls for longer than the time-out fails.
TEST(PelmCurlHTTPSession, TimesOutOnSilenceNotOnALongSteadyTransfer) {
    const std::string body(24, 'x');
    LoopbackHTTPServer trickling([&](int socket, const RecordedHTTPRequest&) {
        LoopbackHTTPServer::writeAll(
            socket, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n");
        for (const char c : body) {
            std::this_thread::sleep_for(std::chrono::milliseconds(125));
            LoopbackHTTPServer::writeAll(socket, std::string(1, c));
        }
    });
    PelmCurlHTTPSession session;
    PelmHTTPRequest request{
        "POST", trickling.baseURL() + "/slow", {}, "payload", std::chrono::seconds(2)};
    const PelmHTTPResponse response = session.send(request);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, body);
    EXPECT_EQ(trickling.request()->body, "payload");

    LoopbackHTTPServer stalling([](int socket, const RecordedHTTPRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        LoopbackHTTPServer::writeAll(socket, LoopbackHTTPServer::reply(200, "late"));
    });
    request.url = stalling.baseURL() + "/stall";
    request.timeout = std::chrono::seconds(1);
    EXPECT_THROW(session.send(request), PelmHTTPTransferError);
}

}  // namespace
}  // namespace pelm
