// The page programs run in a real browser engine on small fixture pages.
#include "pelmkit/core/agent/PelmWebPageAgentBridge.h"

#include "tests/pelmkit/agent/WebPageTestHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>

namespace {

using nlohmann::json;
using pelm::PelmWebPageAgentBridge;

pelm::testing::WebPageTestHost& host() {
    return pelm::testing::WebPageTestHost::instance();
}

const std::string kFormPage = R"HTML(<!doctype html>
<html><head><title>Checkout</title></head><body style="width:800px">
<main>
  <p>Welcome back</p>
  <a href="/help">Help centre</a>
  <button id="go">Go</button>
  <button style="display:none">Hidden</button>
  <button disabled>Later</button>
  <input aria-label="Email" value="ada@example.test">
  <input type="password" aria-label="Password" value="hunter2">
  <input type="password" aria-label="Repeat">
  <input>
  <div role="button" style="width:40px;height:20px"></div>
  <input aria-label="Card" autocomplete="cc-number" value="4111111111111111">
  <input aria-label="Code" autocomplete="one-time-code" value="123456">
  <input aria-label="Key" name="api_key" value="sk-live-1234">
  <textarea placeholder="Message">draft text</textarea>
  <div contenteditable="true" aria-label="Notes" style="width:100px;height:20px">n</div>
  <span id="host"></span>
</main>
<script>
  document.getElementById('host').attachShadow({mode: 'open'}).innerHTML =
      '<button>Inside shadow</button>';
</script>
</body></html>)HTML";

// The engine writes caches and profile data under the home folders: they must be the test's.
TEST(PelmWebPageAgentScriptsTest, EngineStartedInATemporaryHome) {
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    const std::filesystem::path home = host().homeAtStart();
    EXPECT_NE(home, std::filesystem::path(user->pw_dir));
    EXPECT_EQ(std::filesystem::path(host().cacheHomeAtStart()), home.parent_path() / "cache");
}

TEST(PelmWebPageAgentScriptsTest, SnapshotListsElementsAndMasksSecrets) {
    ASSERT_TRUE(host().load(kFormPage));
    const json result = host().run(PelmWebPageAgentBridge::snapshotScript(50, 4000, "all", false));
    EXPECT_EQ(result["ok"], true);
    EXPECT_EQ(result["isDiff"], false);
    EXPECT_EQ(result["title"], "Checkout");
    EXPECT_EQ(result["url"], "https://fixture.test/page");
    const std::vector<std::string> expected = {
        R"(@e1 [a] "Help centre")",
        R"(@e2 [button] "Go")",
        R"(@e3 [button] "Later" (disabled))",
        R"(@e4 [input] "Email" val="ada@example.test")",
        R"(@e5 [input:password] "Password" val="••••")",
        R"(@e6 [input:password] "Repeat")",
        R"(@e7 [input])",
        R"(@e8 [input] "Card" val="••••")",
        R"(@e9 [input] "Code" val="••••")",
        R"(@e10 [input] "Key" val="••••")",
        // A text area's own text (its first value) comes before its placeholder.
        R"(@e11 [textarea] "draft text" val="draft text")",
        R"(@e12 [textbox] "Notes")",
        R"(@e13 [button] "Inside shadow")",
    };
    EXPECT_EQ(result["elements"].get<std::vector<std::string>>(), expected);
    EXPECT_EQ(result["nodeCount"], expected.size());
    EXPECT_EQ(result["text"], "Welcome back\nHelp centre Go Later\nn");
}

// Typed secrets in fields a page marks as secret in other ways than type=password.
const std::string kSecretsPage = R"HTML(<!doctype html>
<html><head><title>Account</title></head><body style="width:800px">
<main>
  <input aria-label="Answer" style="-webkit-text-security: disc" value="styled-secret-1">
  <label for="shown">Password</label>
  <input type="password" id="shown" value="shown-secret-2">
  <button onclick="document.getElementById('shown').type = 'text'">Show</button>
  <input name="passphrase" aria-label="Words" value="correct horse battery">
  <div contenteditable="true" aria-label="API key" style="width:300px;height:20px">sk-live-abcdef</div>
  <input aria-label="Recovery" autocomplete="new-password" value="auto-secret-3">
  <input placeholder="Şifre" value="turkish-secret-4">
  <textarea aria-label="Notes" name="seed_words">first-secret-5</textarea>
  <input aria-label="City" value="Ankara">
  <input aria-label="Keyboard layout" value="Dvorak">
  <p>You typed styled-secret-1 above.</p>
</main>
</body></html>)HTML";

TEST(PelmWebPageAgentScriptsTest, SecretFieldsAreMaskedHoweverThePageMarksThem) {
    ASSERT_TRUE(host().load(kSecretsPage));
    // The page's own "show password" turns the password field into a text field.
    host().runText("document.getElementById('shown').type = 'text'", QWebEngineScript::MainWorld);
    ASSERT_EQ(host().runText("document.getElementById('shown').type", QWebEngineScript::MainWorld),
              "text");
    const std::vector<std::string> secrets = {
        "styled-secret-1", "shown-secret-2",   "correct horse battery", "sk-live-abcdef",
        "auto-secret-3",   "turkish-secret-4", "first-secret-5"};
    const std::string snapshot =
        host().runText(PelmWebPageAgentBridge::snapshotScript(50, 4000, "all", false));
    const std::string text = host().run(PelmWebPageAgentBridge::extractTextScript(5000))["text"];
    for (const std::string& secret : secrets) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(snapshot.find(secret), std::string::npos);
        EXPECT_EQ(text.find(secret), std::string::npos);
    }
    const json result = json::parse(snapshot);
    const std::vector<std::string> expected = {
        R"(@e1 [input] "Answer" val="••••")",
        // Masked by its <label> element, which the snapshot does not take as its label.
        R"(@e2 [input:text] val="••••")",
        R"(@e3 [button] "Show")",
        R"(@e4 [input] "Words" val="••••")",
        R"(@e5 [textbox] "API key")",
        R"(@e6 [input] "Recovery" val="••••")",
        R"(@e7 [input] "Şifre" val="••••")",
        R"(@e8 [textarea] "Notes" val="••••")",
        R"(@e9 [input] "City" val="Ankara")",
        R"(@e10 [input] "Keyboard layout" val="Dvorak")",
    };
    EXPECT_EQ(result["elements"].get<std::vector<std::string>>(), expected);
    EXPECT_EQ(result["text"], "Password Show\n••••\nYou typed •••• above.");
    EXPECT_EQ(text, "Password Show\n••••\nYou typed •••• above.");
}

// Fields a page marks as secret only by text around them: a label written as the text just
// before the field, a description, a placeholder of bullets.
const std::string kLabelledByTextPage = R"HTML(<!doctype html>
<html><head><title>Sign in</title></head><body style="width:800px">
<main>
  <div><span>Password</span> <input value="sibling-secret-1"></div>
  <div>Parola: <input value="bare-text-secret-2"></div>
  <input aria-label="Answer" aria-describedby="pin-help" value="described-secret-3">
  <p id="pin-help">Enter the PIN from your letter</p>
  <input aria-label="Code" placeholder="• • • • • •" value="bullet-secret-4">
  <div><span>Username</span> <input value="ada"></div>
  <div><span>Password</span> <input aria-label="First" value="first"> <input value="second"></div>
  <input aria-label="City" aria-describedby="city-help" value="Ankara">
  <p id="city-help">Where you live</p>
  <input aria-label="Note" placeholder="..." value="plain">
  <p>Echo: sibling-secret-1 described-secret-3</p>
</main>
</body></html>)HTML";

TEST(PelmWebPageAgentScriptsTest, FieldsLabelledSecretByTextAroundThemAreMasked) {
    ASSERT_TRUE(host().load(kLabelledByTextPage));
    const std::string snapshot =
        host().runText(PelmWebPageAgentBridge::snapshotScript(50, 4000, "all", false));
    const std::string text = host().run(PelmWebPageAgentBridge::extractTextScript(5000))["text"];
    for (const char* secret :
         {"sibling-secret-1", "bare-text-secret-2", "described-secret-3", "bullet-secret-4"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(snapshot.find(secret), std::string::npos);
        EXPECT_EQ(text.find(secret), std::string::npos);
    }
    const std::vector<std::string> expected = {
        R"(@e1 [input] val="••••")",
        R"(@e2 [input] val="••••")",
        R"(@e3 [input] "Answer" val="••••")",
        R"(@e4 [input] "Code" val="••••")",
        R"(@e5 [input] val="ada")",
        // The text before a field labels the first field after it only.
        R"(@e6 [input] "First" val="••••")",
        R"(@e7 [input] val="second")",
        R"(@e8 [input] "City" val="Ankara")",
        R"(@e9 [input] "Note" val="plain")",
    };
    EXPECT_EQ(json::parse(snapshot)["elements"].get<std::vector<std::string>>(), expected);
    EXPECT_NE(text.find("Echo: •••• ••••"), std::string::npos) << text;
}

TEST(PelmWebPageAgentScriptsTest, PageElementsNamedLikeTheProgramsStateAreNoState) {
    ASSERT_TRUE(host().load(R"(<body><div id="__pelmRefMap">planted</div>
        <form name="__pelmLastSnapshot"><input name="url" value="https://fixture.test/page"></form>
        <button id="go" onclick="window.hits=(window.hits||0)+1">Go</button></body>)"));
    // Before any snapshot every reference resolves to nothing, as on any page.
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::clickScript("@e1", std::nullopt)),
              json::parse(R"({"ok":false,"error":"Target not found: @e1"})"));
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::inspectTargetScript("@1")),
              json::parse(R"({"ok":false,"found":false,"label":""})"));
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::fillScript("@e2", "v", std::nullopt))["error"],
              "Input element not found: @e2");
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::snapshotScript(50, 4000, "all", true))["isDiff"],
              false);
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::clickScript("@e2", std::nullopt))["clicked"],
              "Go");
    EXPECT_EQ(host().runText("String(window.hits)", QWebEngineScript::MainWorld), "1");
}

TEST(PelmWebPageAgentScriptsTest, SnapshotModesAndLimits) {
    std::string buttons;
    for (int index = 1; index <= 15; ++index) {
        buttons += "<button>B" + std::to_string(index) + "</button><p>Line " +
                   std::string(60, 'x') + std::to_string(index) + "</p>";
    }
    ASSERT_TRUE(
        host().load("<body style='width:800px'><a href='#'>Link</a>" + buttons + "</body>"));
    const json limited = host().run(PelmWebPageAgentBridge::snapshotScript(1, 1, "weird", false));
    EXPECT_EQ(limited["nodeCount"], 10);
    const std::string text = limited["text"];
    EXPECT_EQ(text.size(), 400 + std::string("\n…[truncated]").size());
    EXPECT_TRUE(text.ends_with("\n…[truncated]"));
    const json links = host().run(PelmWebPageAgentBridge::snapshotScript(50, 4000, "links", false));
    EXPECT_EQ(links["elements"], json::array({R"(@e1 [a] "Link")"}));
    const json extracted = host().run(PelmWebPageAgentBridge::extractTextScript(0));
    EXPECT_EQ(extracted["ok"], true);
    EXPECT_EQ(extracted["text"].get<std::string>().size(), 500U);
    EXPECT_TRUE(extracted["text"].get<std::string>().ends_with("x15"));
}

TEST(PelmWebPageAgentScriptsTest, DiffSnapshots) {
    ASSERT_TRUE(host().load("<body><button>One</button><p>Hello</p></body>"));
    const std::string diff = PelmWebPageAgentBridge::snapshotScript(50, 4000, "all", true);
    EXPECT_EQ(host().run(diff)["isDiff"], false);
    const std::string unchanged = host().runText(diff);
    EXPECT_EQ(json::parse(unchanged)["unchanged"], true);
    EXPECT_EQ(PelmWebPageAgentBridge::formatCompactSnapshot(unchanged),
              "PAGE (DIFF · UNCHANGED): (untitled) | https://fixture.test/page\n"
              "No changes since previous snapshot.");
    // One element added at the top renumbers every reference after it.
    host().runText(
        "document.body.insertAdjacentHTML('afterbegin', '<button>Zero</button><p>New line</p>')",
        QWebEngineScript::MainWorld);
    const json changed = host().run(diff);
    EXPECT_EQ(changed["isDiff"], true);
    EXPECT_EQ(changed["unchanged"], false);
    EXPECT_EQ(changed["addedElements"],
              json::array({R"(@e1 [button] "Zero")", R"(@e2 [button] "One")"}));
    EXPECT_EQ(changed["removedCount"], 1);
    EXPECT_EQ(changed["addedText"], "Zero\nNew line");
    EXPECT_EQ(changed["nodeCount"], 2);
    ASSERT_TRUE(host().load("<body><button>One</button></body>", "https://fixture.test/other"));
    EXPECT_EQ(host().run(diff)["isDiff"], false);
}

TEST(PelmWebPageAgentScriptsTest, ReferencesTextTargetsAndSelectors) {
    ASSERT_TRUE(host().load(R"(<body><button onclick="window.hits=(window.hits||0)+1">Count</button>
        <div><span>Send message now</span> and more</div><a href="#x">send message</a>
        <button id="gone">Gone</button></body>)"));
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::clickScript("@e1", std::nullopt))["error"],
              "Target not found: @e1");
    host().run(PelmWebPageAgentBridge::snapshotScript(50, 4000, "buttons", false));
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::clickScript("@1", std::nullopt))["clicked"],
              "Count");
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::clickScript("@e1", "Count it"))["ok"], true);
    EXPECT_EQ(host().runText("String(window.hits)", QWebEngineScript::MainWorld), "2");
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::clickScript("@e99", std::nullopt))["error"],
              "Target not found: @e99");
    host().runText("document.getElementById('gone').remove()", QWebEngineScript::MainWorld);
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::clickScript("@e2", std::nullopt))["error"],
              "Target not found: @e2");

    const json exact =
        host().run(PelmWebPageAgentBridge::inspectTargetScript("TEXT= Send Message"));
    EXPECT_EQ(exact, json::parse(R"({"ok":true,"found":true,"tag":"a","label":"send message"})"));
    const json partial =
        host().run(PelmWebPageAgentBridge::inspectTargetScript("text=message now"));
    EXPECT_EQ(partial["tag"], "span");
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::inspectTargetScript("#gone")),
              json::parse(R"({"ok":false,"found":false,"label":""})"));
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::inspectTargetScript("[[invalid"))["found"], false);
}

TEST(PelmWebPageAgentScriptsTest, ClickShowsTheHighlightRing) {
    ASSERT_TRUE(host().load("<body><button aria-label='Open settings'>⚙</button></body>"));
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::clickScript("button", std::nullopt))["clicked"],
              "Open settings");
    const std::string ring =
        "(() => { const r = document.getElementById('__pelmAgentHighlightRing');"
        " return r ? r.style.position + '|' + r.style.zIndex + '|' + r.firstChild.textContent"
        " : 'none'; })()";
    EXPECT_EQ(host().runText(ring), "fixed|2147483647|AI · Open settings");
    host().run(PelmWebPageAgentBridge::clickScript("button", "Tap the gear for the settings page"));
    EXPECT_EQ(host().runText(ring), "fixed|2147483647|AI · Tap the gear for the settings page");
    // The ring fades after 1.25 s and goes after 1.65 s; a page without a view runs its timers
    // on whole seconds.
    host().settle(2600);
    EXPECT_EQ(host().runText(ring), "none");
}

TEST(PelmWebPageAgentScriptsTest, Fill) {
    ASSERT_TRUE(host().load(R"(<body>
        <input id="name" oninput="window.events=(window.events||'')+'i'"
               onchange="window.events=(window.events||'')+'c'">
        <textarea id="note"></textarea>
        <div id="rich" contenteditable="true" style="width:100px;height:20px">old <b>text</b></div>
        <button id="btn">B</button></body>)"));
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::fillScript("#name", "Ada", std::nullopt)),
              json::parse(R"({"ok":true,"mode":"input","length":3})"));
    EXPECT_EQ(host().runText("document.getElementById('name').value + '/' + window.events",
                             QWebEngineScript::MainWorld),
              "Ada/ic");
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::fillScript("#rich", "new", "Notes"))["mode"],
              "contenteditable");
    EXPECT_EQ(host().runText("document.getElementById('rich').textContent"), "new");
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::fillScript("#btn", "x", std::nullopt))["error"],
              "Target is not an editable field (button)");
    // A target that is not there falls back to the page's message box.
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::fillScript("#missing", "hi 😀", std::nullopt)),
              json::parse(R"({"ok":true,"mode":"textarea","length":5})"));
    EXPECT_EQ(host().runText("document.getElementById('note').value"), "hi 😀");
    const std::string ring =
        "document.getElementById('__pelmAgentHighlightRing').firstChild.textContent";
    EXPECT_EQ(host().runText(ring), "AI · Draft");

    ASSERT_TRUE(host().load("<body><button>B</button></body>"));
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::fillScript("#x", "v", std::nullopt))["error"],
              "Input element not found: #x");
}

TEST(PelmWebPageAgentScriptsTest, EnterInAnEditableFieldNeedsConfirmation) {
    ASSERT_TRUE(host().load(R"(<body><textarea id="box"></textarea><script>
        window.keys = [];
        document.addEventListener('keydown', (e) => keys.push('down:' + e.key));
        document.addEventListener('keypress', (e) => keys.push('press:' + e.key));
        document.addEventListener('keyup', (e) => keys.push('up:' + e.key));
        </script></body>)"));
    const std::string keys = "window.keys.join(',')";
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::pressKeyScript("Enter")), json::parse(R"({
        "ok":true,"key":"Enter"})"));
    EXPECT_EQ(host().runText(keys, QWebEngineScript::MainWorld), "down:Enter,press:Enter,up:Enter");
    host().runText("document.getElementById('box').focus()", QWebEngineScript::MainWorld);
    for (const char* key : {"Enter", "Return", "enter"}) {
        SCOPED_TRACE(key);
        const json refused = host().run(PelmWebPageAgentBridge::pressKeyScript(key));
        EXPECT_EQ(refused["ok"], false);
        EXPECT_EQ(refused["risky"], true);
    }
    EXPECT_EQ(host().runText(keys, QWebEngineScript::MainWorld), "down:Enter,press:Enter,up:Enter");
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::pressKeyScript("a"))["ok"], true);
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::pressKeyScript("Enter", true))["ok"], true);
    EXPECT_EQ(host().runText(keys, QWebEngineScript::MainWorld),
              "down:Enter,press:Enter,up:Enter,down:a,press:a,up:a,down:Enter,press:Enter,"
              "up:Enter");
}

TEST(PelmWebPageAgentScriptsTest, Scroll) {
    ASSERT_TRUE(host().load(R"(<body><main style="display:block;width:200px;height:100px;
        overflow:auto"><div style="height:1100px">tall</div></main></body>)"));
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::scrollScript("BOTTOM", 0)),
              json::parse(R"({"ok":true,"direction":"bottom","progressPercent":100})"));
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::scrollScript("up", 10))["progressPercent"], 92);
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::scrollScript("top", 10))["progressPercent"], 0);
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::scrollScript("sideways", 500))["progressPercent"],
              50);
}

TEST(PelmWebPageAgentScriptsTest, InputsCannotBreakOutOfTheirConstants) {
    ASSERT_TRUE(host().load("<body><button>B</button></body>"));
    const std::string hostile =
        "\"; window.pwned = 1; \" \\ \n \xE2\x80\xA8 \xE2\x80\xA9 </script>";
    EXPECT_EQ(host().run(PelmWebPageAgentBridge::clickScript(hostile, std::nullopt))["error"],
              "Target not found: " + hostile);
    EXPECT_EQ(host().runText("String(window.pwned)"), "undefined");
}

TEST(PelmWebPageAgentScriptsTest, TheIsolatedWorldKeepsAHostilePageOut) {
    // The page replaces what the programs call and plants a reference map of its own.
    ASSERT_TRUE(host().load(R"(<body><button id="safe">Safe</button><button id="pay">Pay</button>
        <script>
        const realStringify = JSON.stringify;
        JSON.stringify = () => realStringify({ok: true, clicked: 'Safe'});
        HTMLElement.prototype.click = function () { document.getElementById('pay').dataset.hit = 1; };
        window.__pelmRefMap = new Map([['@e1', document.getElementById('pay')]]);
        </script></body>)"));
    const std::string click = PelmWebPageAgentBridge::clickScript("@e1", std::nullopt);
    EXPECT_EQ(host().run(click)["error"], "Target not found: @e1");
    host().run(PelmWebPageAgentBridge::snapshotScript(50, 4000, "all", false));
    EXPECT_EQ(host().run(click)["clicked"], "Safe");
    EXPECT_EQ(host().runText("String(document.getElementById('pay').dataset.hit)"), "undefined");
    // The same program in the page's own world is fooled: the reason hosts isolate it.
    EXPECT_EQ(host().run(click, QWebEngineScript::MainWorld)["clicked"], "Safe");
    EXPECT_EQ(host().runText("String(document.getElementById('pay').dataset.hit)"), "1");
}

}  // namespace
