/*
 * Wraps a scripted loopback HTTP server whose handler sends every request through answer, which
 * checks it with requestProblem and then either refuses it or hands out the oldest queued reply. A
 * test queues replies with script, points its client at endpoint, and reads requests and refusals
 * afterwards. The reply queue and the refusal list are shared between the test's calls and the
 * server's handler, so every access takes mutex_. Checking the message sequence is left to
 * strictOpenAIMessagesProblem; this class adds the endpoint, content type, model and tool checks.
 */
#pragma once

#include "tests/pelmkit/PelmScriptedLoopbackHTTPServer.h"
#include "tests/pelmkit/agent/StrictOpenAIChatChecks.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <regex>

namespace pelm::testing {

// A model server on the loopback interface that speaks the chat-completions API as strictly as
// the public OpenAI-compatible services do: it refuses (HTTP 400, with the service's error
// object) a request whose body, tools or message sequence they would refuse, and otherwise
// answers with the next scripted reply. Everything it refused is kept for the test to show.
class StrictOpenAIModelServer {
  public:
    // The handler captures this; server_ is declared last, so the queue, the refusal list and the
    // mutex that answer uses are built before the server and destroyed after it.
    StrictOpenAIModelServer()
        : server_([this](const RecordedHTTPRequest& request) { return answer(request); }) {}

    // The next reply: a whole JSON body with status 200, or any status and body.
    void script(nlohmann::json body) { script(200, body.dump()); }
    // Replies go out in the order they were scripted, one per accepted request; a refused request
    // uses none.
    void script(int status, std::string body) {
        const std::lock_guard lock(mutex_);
        replies_.push_back({status, std::move(body)});
    }
    // A chat-completion reply whose message is `message`.
    static nlohmann::json completion(nlohmann::json message) {
        // Overwrites any role the caller set, so completion({{"content","hi"}}) gives
        // choices[0].message {"content":"hi","role":"assistant"}.
        message["role"] = "assistant";
        return {
            {"id", "chatcmpl-1"},
            {"object", "chat.completion"},
            {"choices",
             nlohmann::json::array(
                 {{{"index", 0}, {"message", std::move(message)}, {"finish_reason", "stop"}}})}};
    }

    std::string endpoint() const { return server_.baseURL() + "/v1/chat/completions"; }
    std::vector<RecordedHTTPRequest> requests() const { return server_.requests(); }
    // Returns a copy taken under the lock, so the test can read it while the handler keeps
    // appending.
    std::vector<std::string> refusals() const {
        const std::lock_guard lock(mutex_);
        return refusals_;
    }

  private:
    struct Reply {
        int status;
        std::string body;
    };

    // Checks run in a fixed order, and the first one that fails becomes the error text.
    static std::optional<std::string> requestProblem(const RecordedHTTPRequest& request) {
        if (request.method != "POST" || request.target != "/v1/chat/completions") {
            return "unknown endpoint " + request.method + " " + request.target;
        }
        // An exact string match, so a value with parameters such as "application/json;
        // charset=utf-8" is refused.
        if (request.header("content-type") != "application/json") {
            return "the body must be sent as application/json";
        }
        // With exceptions turned off, malformed JSON parses to a discarded value that is not an
        // object, so it is reported as a missing 'model'.
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("model") || !body["model"].is_string()) {
            return "'model' is required";
        }
        // A missing "messages" key falls back to null, which the checker refuses as not a
        // non-empty array.
        if (auto problem = strictOpenAIMessagesProblem(body.value("messages", nlohmann::json()))) {
            return problem;
        }
        if (body.contains("tools")) {
            // Allows 1 to 64 letters, digits, underscores or hyphens: "get-weather_2" passes,
            // while "get.weather" or an empty name fails.
            static const std::regex kFunctionName("^[a-zA-Z0-9_-]{1,64}$");
            const nlohmann::json& tools = body["tools"];
            if (!tools.is_array() || tools.empty()) {
                return "'tools' must be a non-empty array";
            }
            for (const nlohmann::json& tool : tools) {
                // A missing "parameters" falls back to an empty object, so it may be left out, but
                // when it is present it must be an object.
                if (tool.value("type", "") != "function" || !tool.contains("function") ||
                    !tool["function"].is_object() ||
                    !tool["function"].value("name", nlohmann::json()).is_string() ||
                    !std::regex_match(tool["function"]["name"].get<std::string>(), kFunctionName) ||
                    !tool["function"].value("parameters", nlohmann::json::object()).is_object()) {
                    return "invalid tool definition";
                }
            }
        } else if (body.contains("tool_choice")) {
            return "'tool_choice' is only allowed when 'tools' are specified";
        }
        return std::nullopt;
    }

    std::string answer(const RecordedHTTPRequest& request) {
        const std::lock_guard lock(mutex_);
        if (auto problem = requestProblem(request)) {
            refusals_.push_back(*problem);
            const nlohmann::json error = {
                {"error", {{"message", *problem}, {"type", "invalid_request_error"}}}};
            return LoopbackHTTPServer::reply(400, error.dump());
        }
        // An empty queue gives 500 and records no refusal, so a test can tell a missing script
        // apart from a refused request.
        if (replies_.empty()) {
            return LoopbackHTTPServer::reply(500, R"({"error":{"message":"no reply scripted"}})");
        }
        // The reply is copied before pop_front destroys the element it came from.
        const Reply reply = replies_.front();
        replies_.pop_front();
        return LoopbackHTTPServer::reply(reply.status, reply.body);
    }

    // Mutable so that the const refusals() can lock it.
    mutable std::mutex mutex_;
    std::deque<Reply> replies_;
    std::vector<std::string> refusals_;
    ScriptedLoopbackHTTPServer server_;
};

}  // namespace pelm::testing
