#pragma once

#include "dovrel/app/viewmodels/StudioClipboard.h"
#include "dovrel/app/viewmodels/StudioDialogs.h"
#include "dovrel/app/viewmodels/StudioWorkspace.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Panels that answer what the test put in `answer` (once), remembering what was asked. While a
// panel is "open" it runs `whileOpen`, as the real ones run a nested event loop in which other
// results arrive.
class FakeStudioDialogs : public dovrel::StudioDialogs {
  public:
    struct Request {
        std::string kind;  // "folder", "save" or "open"
        std::string title;
        std::string suggestedName;
        std::vector<FileFilter> filters;
    };

    std::optional<std::filesystem::path> chooseFolder(const std::string& title) override {
        requests.push_back({"folder", title, "", {}});
        return answerWhenClosed();
    }
    std::optional<std::filesystem::path> chooseSaveLocation(
        const std::string& title, const std::string& suggestedName,
        const std::vector<FileFilter>& filters) override {
        requests.push_back({"save", title, suggestedName, filters});
        return answerWhenClosed();
    }
    std::optional<std::filesystem::path> chooseFileToOpen(
        const std::string& title, const std::vector<FileFilter>& filters) override {
        requests.push_back({"open", title, "", filters});
        return answerWhenClosed();
    }

    std::optional<std::filesystem::path> answer;
    std::vector<Request> requests;
    std::function<void()> whileOpen;

  private:
    std::optional<std::filesystem::path> answerWhenClosed() {
        if (whileOpen) {
            whileOpen();
        }
        return std::exchange(answer, std::nullopt);
    }
};

// Keeps the last text copied and whether it was marked as a secret.
class FakeStudioClipboard : public dovrel::StudioClipboard {
  public:
    void setText(const std::string& copied) override {
        text = copied;
        concealed = false;
    }
    void setConcealedText(const std::string& copied) override {
        text = copied;
        concealed = true;
    }
    std::string text;
    bool concealed = false;
};

// Records each launch as "<what>:<target>"; a set failure makes every launch throw it.
class FakeStudioWorkspace : public dovrel::StudioWorkspace {
  public:
    void openURL(const std::string& url) override { launch("url:" + url); }
    void openFolder(const std::filesystem::path& folder) override {
        launch("folder:" + folder.string());
    }
    void openApplication(const std::filesystem::path& application) override {
        launch("application:" + application.string());
    }
    void openTerminal() override { launch("terminal"); }
    void startNewInstance() override { launch("new-instance"); }
    void quit() override { record("quit"); }

    void failLaunchesWith(std::string reason) {
        std::lock_guard lock(mutex_);
        failure_ = std::move(reason);
    }
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

  private:
    void launch(const std::string& call) {
        std::lock_guard lock(mutex_);
        if (failure_) {
            throw std::runtime_error(*failure_);
        }
        calls_.push_back(call);
    }
    void record(const std::string& call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }

    mutable std::mutex mutex_;
    std::optional<std::string> failure_;
    std::vector<std::string> calls_;
};

}  // namespace test_support
