#include "pelmkit/ui/views/PelmFeedbackSheetState.h"

#include "tests/pelmkit/PelmDrippingLoopbackPeer.h"
#include "tests/pelmkit/PelmLoopbackHTTPServer.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <fstream>
#include <future>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace {

using pelm::PelmFeedbackSheetState;
using pelm::testing::LoopbackHTTPServer;
using pelm::testing::RecordedHTTPRequest;

constexpr int kLimit = 5242880;
const QString kTooMany = QStringLiteral("You can attach up to 5 screenshots.");
const QString kTooLarge = QStringLiteral("Each screenshot must be smaller than 5 MB.");
const QString kNoImage = QStringLiteral(
    "No image found on the clipboard right now. Take a screenshot first, then click Paste.");

class FakeClipboard : public pelm::PelmClipboard {
  public:
    void setPlainText(const QString&) override {}
    void setConcealedText(const QString&) override {}
    QByteArray imagePNG() override {
        ++reads;
        return image;
    }
    QByteArray image;
    int reads = 0;
};

class FakePicker : public pelm::PelmFilePicker {
  public:
    std::optional<QStringList> chooseImageFiles() override { return chosen; }
    std::optional<QStringList> chosen;
};

class PelmFeedbackSheetStateTest : public test_support::QuickTest {
  protected:
    std::unique_ptr<PelmFeedbackSheetState> makeState() {
        auto state = std::make_unique<PelmFeedbackSheetState>(PelmFeedbackSheetState::Services{
            clipboard_, picker_, std::make_shared<pelm::PelmCurlFeedbackTransport>(),
            [this](const std::string& url) { opened_.push_back(url); }});
        state->setProperty("appName", QStringLiteral("Dovrel"));
        state->setProperty("shortVersion", QStringLiteral("1.0.0"));
        state->setProperty("buildNumber", QStringLiteral("100"));
        return state;
    }
    QString file(const std::string& name, std::size_t size) {
        const auto path = folder_.path() / name;
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return QString::fromStdString(path.string());
    }
    void attachPasted(PelmFeedbackSheetState& state, int count) {
        clipboard_->image = QByteArray(10, 'p');
        for (int i = 0; i < count; ++i) {
            state.pasteFromClipboard();
        }
    }

    test_support::TemporaryDirectory folder_;
    std::shared_ptr<FakeClipboard> clipboard_ = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakePicker> picker_ = std::make_shared<FakePicker>();
    std::vector<std::string> opened_;
};

TEST_F(PelmFeedbackSheetStateTest, ANewFormIsBlankOnFeature) {
    auto state = makeState();
    EXPECT_EQ(state->kind(), QStringLiteral("feature"));
    EXPECT_TRUE(state->email().isEmpty() && state->subject().isEmpty());
    EXPECT_TRUE(state->screenshots().empty());
    EXPECT_FALSE(state->hasError() || state->isSubmitting() || state->hasReceipt());
    EXPECT_TRUE(state->statusHint().isEmpty());
    state->setKind(QStringLiteral("new_app"));
    EXPECT_EQ(state->kind(), QStringLiteral("new_app"));
    state->setKind(QStringLiteral("nonsense"));
    EXPECT_EQ(state->kind(), QStringLiteral("new_app"));
}

TEST_F(PelmFeedbackSheetStateTest, Paste) {
    struct Case {
        const char* name;
        int alreadyAttached;
        int clipboardBytes;
        int expectedCount;
        QString expectedError;
        QString expectedHint;
        int expectedReads;
    };
    const Case cases[] = {
        {"empty clipboard gives a hint", 0, 0, 0, {}, kNoImage, 1},
        {"exactly the limit is taken", 0, kLimit, 1, {}, "Screenshot pasted from clipboard.", 1},
        {"one byte more is refused, hint kept", 0, kLimit + 1, 0, kTooLarge, kNoImage, 1},
        {"a sixth is refused unread", 5, 10, 5, kTooMany, "Screenshot pasted from clipboard.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = makeState();
        attachPasted(*state, c.alreadyAttached);
        if (c.alreadyAttached == 0) {
            clipboard_->image.clear();
            state->pasteFromClipboard();  // an earlier hint, which failures leave in place
        }
        clipboard_->reads = 0;
        clipboard_->image = QByteArray(c.clipboardBytes, 'p');
        state->pasteFromClipboard();
        EXPECT_EQ(static_cast<int>(state->screenshots().size()), c.expectedCount);
        EXPECT_EQ(state->errorMessage(), c.expectedError);
        EXPECT_EQ(state->statusHint(), c.expectedHint);
        EXPECT_EQ(clipboard_->reads, c.expectedReads);
    }
    auto state = makeState();
    attachPasted(*state, 1);
    const auto& shot = state->screenshots().front();
    EXPECT_EQ(shot.mimeType, "image/png");
    EXPECT_TRUE(shot.filename.starts_with("clipboard-"));
}

TEST_F(PelmFeedbackSheetStateTest, ChooseFiles) {
    auto state = makeState();
    attachPasted(*state, 3);
    picker_->chosen = QStringList{file("a.JPG", 4), file("b.webp", 4), file("c.gif", 4)};
    state->pickScreenshotsFromDisk();
    ASSERT_EQ(state->screenshots().size(), 5U);
    EXPECT_EQ(state->screenshots()[3].mimeType, "image/jpeg");
    EXPECT_EQ(state->screenshots()[3].filename, "a.JPG");
    EXPECT_EQ(state->screenshots()[4].mimeType, "image/webp");
    EXPECT_EQ(state->errorMessage(), kTooMany);

    picker_->chosen.reset();  // cancelled: attaches nothing, clears the banner
    state->pickScreenshotsFromDisk();
    EXPECT_FALSE(state->hasError());
    EXPECT_EQ(state->screenshots().size(), 5U);

    auto fresh = makeState();
    picker_->chosen = QStringList{file("empty.png", 0), QStringLiteral("/nonexistent/x.png"),
                                  file("big.png", kLimit + 1), file("odd.tiff", 3)};
    fresh->pickScreenshotsFromDisk();
    ASSERT_EQ(fresh->screenshots().size(), 1U);  // the rest of the choice is still handled
    EXPECT_EQ(fresh->screenshots()[0].mimeType, "image/png");
    EXPECT_EQ(fresh->errorMessage(), kTooLarge);
    fresh->removeScreenshot(QString::fromStdString(fresh->screenshots()[0].id));
    EXPECT_TRUE(fresh->screenshots().empty());
}

TEST_F(PelmFeedbackSheetStateTest, MultipartFileNamesAreSanitised) {
    const std::pair<std::string, std::string> cases[] = {
        {"/tmp/shot.png", "shot.png"},
        {"/tmp/a\"b\r\nc\t.png", "abc.png"},
        {"/tmp/back\\slash.png", "backslash.png"},
        {"/tmp/\x01\x02", "screenshot"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(PelmFeedbackSheetState::sanitizedFilename(path), expected);
    }
}

class SubmissionTest : public PelmFeedbackSheetStateTest {
  protected:
    void fill(PelmFeedbackSheetState& state, const std::string& base) {
        state.setProperty("baseURL", QString::fromStdString(base));
        state.setKind(QStringLiteral("bug"));
        state.setEmail(QStringLiteral("ada@example.org"));
        state.setSenderName(QStringLiteral("Ada"));
        state.setSubject(QStringLiteral("Crash"));
        state.setMessage(QStringLiteral("It crashes when I click."));
        attachPasted(state, 1);
    }
    static std::string base(const LoopbackHTTPServer& server) {
        return "http://127.0.0.1:" + std::to_string(server.port());
    }
};

TEST_F(SubmissionTest, SuccessShowsTheReceiptAndSendAnotherKeepsKindAddressAndName) {
    RecordedHTTPRequest seen;
    LoopbackHTTPServer server([&](int socket, const RecordedHTTPRequest& request) {
        seen = request;
        LoopbackHTTPServer::writeAll(
            socket,
            LoopbackHTTPServer::reply(
                200,
                R"({"reference_code":"FB-42","attachments_count":1,"message":"<b>Thanks</b>"})"));
    });
    auto state = makeState();
    fill(*state, base(server));
    QSignalSpy finished(state.get(), &PelmFeedbackSheetState::submissionFinished);
    state->submitFeedback();
    EXPECT_TRUE(state->isSubmitting());
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_FALSE(state->isSubmitting());
    ASSERT_TRUE(state->hasReceipt()) << state->errorMessage().toStdString();
    EXPECT_EQ(state->receiptReference(), QStringLiteral("FB-42"));
    EXPECT_EQ(state->receiptMessage(), QStringLiteral("<b>Thanks</b>"));
    EXPECT_EQ(state->receiptAttachments(), 1);
    EXPECT_NE(seen.body.find("It crashes when I click."), std::string::npos);
    EXPECT_NE(seen.body.find("filename=\"clipboard-"), std::string::npos);

    state->sendAnother();
    EXPECT_FALSE(state->hasReceipt());
    EXPECT_EQ(state->kind(), QStringLiteral("bug"));
    EXPECT_EQ(state->email(), QStringLiteral("ada@example.org"));
    EXPECT_EQ(state->senderName(), QStringLiteral("Ada"));
    EXPECT_TRUE(state->subject().isEmpty() && state->message().isEmpty());
    EXPECT_TRUE(state->screenshots().empty());
    EXPECT_EQ(state->statusHint(), QStringLiteral("Screenshot pasted from clipboard."));
}

TEST_F(SubmissionTest, FailuresKeepEverythingTyped) {
    struct Case {
        const char* name;
        std::string reply;
        bool validEmail;
        QString expected;
    };
    const Case cases[] = {
        {"server refusal without message", LoopbackHTTPServer::reply(500, "{}"), true,
         QStringLiteral("HTTP 500")},
        {"server refusal with message", LoopbackHTTPServer::reply(422, R"({"message":"Nope"})"),
         true, QStringLiteral("Nope")},
        {"a bad address is refused before sending", "", false,
         QStringLiteral("Please enter a valid email address.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHTTPServer server(
            [&](int socket, const RecordedHTTPRequest&) {
                LoopbackHTTPServer::writeAll(socket, c.reply);
            },
            std::chrono::milliseconds(c.validEmail ? 20000 : 50));
        auto state = makeState();
        fill(*state, base(server));
        if (!c.validEmail) {
            state->setEmail(QStringLiteral("a@b."));
        }
        QSignalSpy finished(state.get(), &PelmFeedbackSheetState::submissionFinished);
        state->submitFeedback();
        ASSERT_TRUE(finished.wait(15000));
        EXPECT_EQ(state->errorMessage(), c.expected);
        EXPECT_FALSE(state->hasReceipt() || state->isSubmitting());
        EXPECT_EQ(state->subject(), QStringLiteral("Crash"));
        EXPECT_EQ(state->screenshots().size(), 1U);
    }
}

// Counts the submissions that came back from the server.
class CountingTransport : public pelm::PelmCurlFeedbackTransport {
  public:
    pelm::PelmFeedbackReceipt submit(const pelm::PelmFeedbackForm& form,
                                     std::stop_token stop) override {
        auto receipt = PelmCurlFeedbackTransport::submit(form, std::move(stop));
        ++completed;
        return receipt;
    }
    std::atomic<int> completed = 0;
};

// Under the sanitizers a write into the destroyed state would be reported here.
TEST_F(SubmissionTest, AResultArrivingAfterTheFormClosedIsDropped) {
    std::promise<void> release;
    auto released = release.get_future().share();
    LoopbackHTTPServer server([released](int socket, const RecordedHTTPRequest&) {
        released.wait();
        LoopbackHTTPServer::writeAll(socket,
                                     LoopbackHTTPServer::reply(200, R"({"reference_code":"X"})"));
    });
    auto transport = std::make_shared<CountingTransport>();
    auto state = std::make_unique<PelmFeedbackSheetState>(
        PelmFeedbackSheetState::Services{clipboard_, picker_, transport, {}});
    fill(*state, base(server));
    QObject observer;
    int finishedSignals = 0;
    QObject::connect(state.get(), &PelmFeedbackSheetState::submissionFinished, &observer,
                     [&] { ++finishedSignals; });
    state->submitFeedback();
    state.reset();
    release.set_value();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(15000));
    QCoreApplication::processEvents();
    EXPECT_EQ(transport->completed, 1);
    EXPECT_EQ(finishedSignals, 0);
}

// A server that drips its reply would hold the upload, and with it the application's end, which
// waits for the thread pool: quitting stops the upload instead, even after the form closed.
TEST_F(SubmissionTest, QuittingStopsAnUploadAServerKeepsDripping) {
    pelm::testing::DrippingLoopbackPeer peer;
    auto state = makeState();
    fill(*state, peer.baseURL());
    state->submitFeedback();
    state.reset();
    ASSERT_EQ(peer.requestsReceived(1), 1U);
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    const auto connections = peer.endedConnections(1);
    ASSERT_EQ(connections.size(), 1U);
    EXPECT_TRUE(connections[0].clientLeftEarly);
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(90000));
}

TEST_F(PelmFeedbackSheetStateTest, OpenInBrowserUsesTheCurrentKind) {
    auto state = makeState();
    state->setProperty("baseURL", QStringLiteral("https://feedback.example.org"));
    state->setKind(QStringLiteral("bug"));
    state->openInBrowser();
    ASSERT_EQ(opened_.size(), 1U);
    EXPECT_TRUE(opened_[0].starts_with("https://feedback.example.org/"));
    EXPECT_NE(opened_[0].find("type=bug"), std::string::npos) << opened_[0];
}

}  // namespace
