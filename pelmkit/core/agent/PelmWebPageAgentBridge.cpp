#include "pelmkit/core/agent/PelmWebPageAgentBridge.h"

#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace pelm {

namespace {

// Helpers the programs share, written once and put after each program's constants.
constexpr std::string_view kNormalize = R"JS(
  const norm = (s) => String(s == null ? '' : s).replace(/\s+/g, ' ').trim();
)JS";

constexpr std::string_view kFindElement = R"JS(
  const normalizeRef = (raw) => (/^@\d+$/.test(raw) ? '@e' + raw.slice(1) : raw);
  const findEl = (raw) => {
    if (!raw) return null;
    const t = normalizeRef(raw);
    // A page element whose id or name is __pelmRefMap shows through window in every script
    // world until the first snapshot stores the map; it is no map.
    const map = window.__pelmRefMap;
    if (t.startsWith('@') && map instanceof Map && map.has(t)) {
      const el = map.get(t);
      return el && el.isConnected ? el : null;
    }
    if (t.toLowerCase().startsWith('text=')) {
      const needle = t.slice(5).trim().toLowerCase();
      let best = null;
      let bestLength = 0;
      const candidates = document.querySelectorAll(
        'a, button, [role="button"], [role="listitem"], [role="row"], span, div');
      for (const el of candidates) {
        const text = norm(el.innerText || el.getAttribute('aria-label') || '').toLowerCase();
        if (!text) continue;
        if (text === needle) return el;
        if (text.includes(needle) && (best === null || text.length < bestLength)) {
          best = el;
          bestLength = text.length;
        }
      }
      return best;
    }
    try {
      return document.querySelector(t);
    } catch (e) {
      return null;
    }
  };
)JS";

constexpr std::string_view kHighlightRing = R"JS(
  const showHighlightRing = (el, badgeText) => {
    try {
      if (!el || !document.body) return;
      const box = el.getBoundingClientRect();
      if (box.width < 2 || box.height < 2) return;
      const old = document.getElementById('__pelmAgentHighlightRing');
      if (old) old.remove();
      const ring = document.createElement('div');
      ring.id = '__pelmAgentHighlightRing';
      Object.assign(ring.style, {
        display: 'block', position: 'fixed',
        left: Math.max(0, box.left - 3) + 'px', top: Math.max(0, box.top - 3) + 'px',
        width: box.width + 6 + 'px', height: box.height + 6 + 'px',
        border: '2px solid #38E8FF', borderRadius: '8px',
        boxShadow: '0 0 0 3px rgba(56,232,255,0.22), 0 4px 16px rgba(0,0,0,0.28)',
        pointerEvents: 'none', zIndex: '2147483647', transition: 'opacity 0.35s ease-out',
      });
      if (badgeText) {
        const badge = document.createElement('div');
        badge.textContent = 'AI · ' + String(badgeText).slice(0, 36);
        Object.assign(badge.style, {
          position: 'absolute', top: '-22px', left: '0', background: '#071921',
          color: '#38E8FF', border: '1px solid rgba(56,232,255,0.65)', borderRadius: '999px',
          padding: '2px 8px', fontWeight: '600', fontSize: '10px',
          fontFamily: '-apple-system,BlinkMacSystemFont,sans-serif', whiteSpace: 'nowrap',
          boxShadow: '0 2px 8px rgba(0,0,0,0.35)',
        });
        ring.appendChild(badge);
      }
      document.body.appendChild(ring);
      setTimeout(() => { ring.style.opacity = '0'; }, 1250);
      setTimeout(() => { ring.remove(); }, 1650);
    } catch (e) {}
  };
)JS";

constexpr std::string_view kSecretFields = R"JS(
  const collectDeepRoots = () => {
    const roots = [document];
    for (let i = 0; i < roots.length && roots.length < 40; i++) {
      let all;
      try {
        all = roots[i].querySelectorAll('*');
      } catch (e) {
        continue;
      }
      for (const el of all) {
        if (el.shadowRoot && !roots.includes(el.shadowRoot)) roots.push(el.shadowRoot);
      }
    }
    return roots;
  };
  // Values a model must not read: fields whose type, autocomplete hint, name, id, label,
  // description, placeholder or styling says they hold a password, a key, a card number, a
  // one-time code or another secret. A page that shows a password as text ("show password") or
  // draws dots over a plain field (-webkit-text-security) still says so in one of these.
  const SECRET_NAME_PARTS = ['password', 'passwd', 'passphrase', 'pass', 'pwd', 'pw', 'secret',
                             'token', 'key', 'auth', 'credential', 'cookie', 'session', 'pin',
                             'otp', 'cvv', 'cvc', 'card', 'mnemonic', 'seed', 'private',
                             'signature', 'iban', 'ssn', 'jwt', 'bearer'];
  // Labels are prose: whole words only, so that "Keyboard" or "Shipping" say nothing.
  const SECRET_LABEL_WORDS = new Set([
    'password', 'passwords', 'passwd', 'passphrase', 'passcode', 'pwd', 'pin', 'otp', 'cvv', 'cvc',
    'csc', 'secret', 'token', 'key', 'apikey', 'credential', 'credentials', 'mnemonic', 'ssn',
    'iban', 'jwt', 'bearer', 'şifre', 'şifreniz', 'sifre', 'parola', 'parolanız', 'anahtar',
    'anahtarı', 'anahtari', 'gizli']);
  const SECRET_LABEL_PHRASES = ['card number', 'credit card', 'security code', 'recovery phrase',
                                'seed phrase', 'private key', 'one time code', 'kart numarası',
                                'güvenlik kodu', 'kurtarma ifadesi'];
  const wordsOf = (s) => String(s || '').replace(/(\p{Ll})(\p{Lu})/gu, '$1 $2').toLowerCase()
                                          .split(/[^\p{L}\p{N}]+/u).filter((word) => word);
  const labelSaysSecret = (s) => {
    const words = wordsOf(s);
    if (words.some((word) => SECRET_LABEL_WORDS.has(word))) return true;
    const joined = ' ' + words.join(' ') + ' ';
    return SECRET_LABEL_PHRASES.some((phrase) => joined.includes(' ' + phrase + ' '));
  };
  const FIELDS = 'input, textarea, select, [contenteditable]';
  // A label the page wrote as plain text just before the field, in an element of its own or
  // bare ("<span>Password</span><input>"): the nearest text before it among its siblings, when
  // it is short enough to be a label and no other field stands between.
  const siblingLabelOf = (el) => {
    for (let node = el.previousSibling; node; node = node.previousSibling) {
      if (node.nodeType === Node.ELEMENT_NODE) {
        if (node.matches(FIELDS) || node.querySelector(FIELDS)) return '';
      } else if (node.nodeType !== Node.TEXT_NODE) {
        continue;
      }
      const text = norm(node.textContent);
      if (text) return text.length <= 80 ? text : '';
    }
    return '';
  };
  const labelsOf = (el) => {
    const parts = [el.getAttribute('aria-label'), el.getAttribute('title'),
                   el.getAttribute('placeholder'), siblingLabelOf(el)];
    try {
      for (const label of el.labels || []) parts.push(label.textContent);
    } catch (e) {}
    const root = el.getRootNode ? el.getRootNode() : document;
    // A description ("Enter your PIN") says what the field holds as a label does.
    for (const attribute of ['aria-labelledby', 'aria-describedby']) {
      for (const id of (el.getAttribute(attribute) || '').split(/\s+/)) {
        if (!id) continue;
        try {
          const node = root.getElementById ? root.getElementById(id) : document.getElementById(id);
          if (node) parts.push(node.textContent);
        } catch (e) {}
      }
    }
    return parts.filter((part) => part).join(' ');
  };
  // "••••••" or "******" in an empty field stands for a secret to be typed.
  const placeholderOfBullets = (el) =>
    /^[\u2022\u25CF\u2219\u25E6\u2981\u00B7*]{3,}$/u.test(
        (el.getAttribute('placeholder') || '').replace(/\s+/g, ''));
  const holdsSecret = (el) => {
    if ((el.getAttribute('type') || '').toLowerCase() === 'password') return true;
    const hints = (el.getAttribute('autocomplete') || '').toLowerCase().split(/\s+/);
    if (hints.some((h) => h.startsWith('cc-') || h === 'one-time-code' || h.endsWith('-password'))) {
      return true;
    }
    const names = ((el.getAttribute('name') || '') + ' ' + (el.id || '')).toLowerCase();
    if (SECRET_NAME_PARTS.some((part) => names.includes(part))) return true;
    try {
      const security = getComputedStyle(el).getPropertyValue('-webkit-text-security');
      if (security && security.trim() !== 'none') return true;
    } catch (e) {}
    return placeholderOfBullets(el) || labelSaysSecret(labelsOf(el));
  };
  const isField = (el) => el.isContentEditable || el.tagName === 'INPUT' ||
                          el.tagName === 'TEXTAREA' || el.tagName === 'SELECT';
  // What the secret fields hold, longest first (a secret holding a shorter one goes whole):
  // their text also stands in the page's text (editable content) or where a page echoes it.
  const secretValuesIn = (roots) => {
    const values = new Set();
    for (const root of roots) {
      let fields;
      try {
        fields = root.querySelectorAll(FIELDS);
      } catch (e) {
        continue;
      }
      for (const el of fields) {
        if (!isField(el) || !holdsSecret(el)) continue;
        const held = String((el.isContentEditable ? el.innerText || el.textContent : el.value) || '');
        for (const line of [held, ...held.split(/[\r\n]+/)]) {
          const value = norm(line);
          if (value) values.add(value);
        }
      }
    }
    return [...values].sort((a, b) => b.length - a.length);
  };
  // Short values are masked only where they are the whole text: "a" inside every word would
  // garble the page.
  const maskerOf = (secrets) => (s) => {
    let text = s;
    for (const secret of secrets) {
      if (secret.length >= 4) text = text.split(secret).join('••••');
      else if (text === secret) text = '••••';
    }
    return text;
  };
)JS";

constexpr std::string_view kSnapshotBody = R"JS(
  const clean = (s, limit) => {
    const t = norm(s);
    return t.length > limit ? t.slice(0, limit) + '…' : t;
  };
  const isVisible = (el) => {
    try {
      const style = getComputedStyle(el);
      if (style.display === 'none' || style.visibility === 'hidden') return false;
      if (parseFloat(style.opacity) === 0) return false;
      const box = el.getBoundingClientRect();
      return box.width > 1 && box.height > 1;
    } catch (e) {
      return false;
    }
  };
  const SELECTORS = {
    all: 'a[href], button, input, textarea, select, [role="button"], [role="textbox"], ' +
         '[role="listitem"], [role="row"], [contenteditable="true"], [tabindex="0"]',
    forms: 'input, textarea, select, [role="textbox"], [contenteditable="true"], ' +
           'button[type="submit"]',
    buttons: 'button, [role="button"], input[type="submit"], input[type="button"]',
    links: 'a[href]',
  };
  const selector = Object.prototype.hasOwnProperty.call(SELECTORS, MODE) ? SELECTORS[MODE]
                                                                          : SELECTORS.all;
  const refMap = new Map();
  window.__pelmRefMap = refMap;
  const seen = new Set();
  const elements = [];
  const roots = collectDeepRoots();
  const mask = maskerOf(secretValuesIn(roots));
  walk: for (const root of roots) {
    let found;
    try {
      found = root.querySelectorAll(selector);
    } catch (e) {
      continue;
    }
    for (const el of found) {
      if (seen.has(el) || !isVisible(el)) continue;
      seen.add(el);
      if (elements.length >= MAX_NODES) break walk;
      const tag = el.tagName.toLowerCase();
      const type = (el.getAttribute('type') || '').toLowerCase();
      const role = el.getAttribute('role') || '';
      const aria = clean(el.getAttribute('aria-label') || el.getAttribute('title') || '', 80);
      const placeholder = clean(el.getAttribute('placeholder') || '', 60);
      const editable = el.isContentEditable;
      // A secret field's own text (a text area's first value, editable content) is its value.
      const secret = isField(el) && holdsSecret(el);
      const text = secret ? '' : clean(mask(norm(el.innerText || el.textContent || '')), 90);
      let value = '';
      if (tag === 'input' || tag === 'textarea' || tag === 'select') {
        value = secret ? (el.value ? '••••' : '') : clean(mask(norm(el.value || '')), 60);
      }
      const label = aria || text || placeholder || el.getAttribute('data-testid') || '';
      if (!label && !(tag === 'input' || tag === 'textarea' || editable)) continue;
      const ref = '@e' + (elements.length + 1);
      refMap.set(ref, el);
      let kind = tag;
      if (editable || role === 'textbox') kind = 'textbox';
      else if (role === 'button') kind = 'button';
      else if (tag === 'input' && type) kind = 'input:' + type;
      const parts = [ref, '[' + kind + ']'];
      if (label) parts.push('"' + label + '"');
      if (value) parts.push('val="' + value + '"');
      if (el.disabled || el.getAttribute('aria-disabled') === 'true') parts.push('(disabled)');
      elements.push(parts.join(' '));
    }
  }
  const container = document.querySelector('main, [role="main"], #main') || document.body;
  let inner = '';
  try {
    inner = container ? container.innerText || '' : '';
  } catch (e) {}
  const lines = inner.split(/[\r\n]+/).map(norm).map(mask).filter((line) => line);
  let text = lines.join('\n');
  if (text.length > MAX_TEXT) text = text.slice(0, MAX_TEXT) + '\n…[truncated]';
  const title = document.title || '';
  const url = location.href || '';
  // Only a snapshot stored here counts: a page element named __pelmLastSnapshot shows through
  // window as well.
  const stored = window.__pelmLastSnapshot;
  const previous = stored && Object.getPrototypeOf(stored) === Object.prototype ? stored : null;
  window.__pelmLastSnapshot = { url, title, elements, lines };
  if (DIFF && previous && previous.url === url) {
    const before = new Set(previous.elements || []);
    const now = new Set(elements);
    const addedElements = elements.filter((line) => !before.has(line));
    let removedCount = 0;
    for (const line of before) if (!now.has(line)) removedCount++;
    const linesBefore = new Set(previous.lines || []);
    const addedLines = lines.filter((line) => !linesBefore.has(line));
    let addedText = addedLines.join('\n');
    if (addedText.length > MAX_TEXT) addedText = addedText.slice(addedText.length - MAX_TEXT);
    const unchanged = addedElements.length === 0 && removedCount === 0 &&
                      addedLines.length === 0 && previous.title === title;
    return JSON.stringify({ ok: true, isDiff: true, unchanged, title, url,
                            nodeCount: elements.length, addedElements, removedCount, addedText });
  }
  return JSON.stringify({ ok: true, isDiff: false, title, url, nodeCount: elements.length,
                          elements, text });
)JS";

constexpr std::string_view kExtractTextBody = R"JS(
  const container = document.querySelector('#main, main, [role="main"], .messages-layout, ' +
                                           '[data-testid="conversation-panel-messages"]') ||
                    document.body;
  let inner = '';
  try {
    inner = container ? container.innerText || '' : '';
  } catch (e) {}
  const mask = maskerOf(secretValuesIn(collectDeepRoots()));
  let text = inner.split(/[\r\n]+/).map(norm).map(mask).filter((line) => line).join('\n');
  if (text.length > MAX) text = text.slice(text.length - MAX);
  return JSON.stringify({ ok: true, title: document.title || '', url: location.href || '', text });
)JS";

constexpr std::string_view kInspectBody = R"JS(
  const el = findEl(TARGET);
  if (!el) return JSON.stringify({ ok: false, found: false, label: '' });
  const label = [el.getAttribute('aria-label'), el.getAttribute('title'),
                 el.getAttribute('data-testid'), (el.innerText || '').slice(0, 80)]
                  .filter((part) => part).join(' ');
  return JSON.stringify({ ok: true, found: true, tag: el.tagName.toLowerCase(), label });
)JS";

constexpr std::string_view kClickBody = R"JS(
  const el = findEl(TARGET);
  if (!el) return JSON.stringify({ ok: false, error: 'Target not found: ' + TARGET });
  try {
    el.scrollIntoView({ block: 'center', inline: 'center', behavior: 'instant' });
  } catch (e) {}
  try {
    el.focus();
  } catch (e) {}
  const resolved = norm(el.getAttribute('aria-label') || el.innerText || el.tagName).slice(0, 80);
  showHighlightRing(el, BADGE || resolved || 'Click');
  try {
    el.click();
  } catch (e) {
    return JSON.stringify({ ok: false, error: String(e) });
  }
  return JSON.stringify({ ok: true, clicked: resolved });
)JS";

constexpr std::string_view kFillBody = R"JS(
  const COMPOSERS = ['footer [contenteditable="true"][role="textbox"]',
                     '[data-testid="conversation-compose-box-input"]', '#editable-message-text',
                     '[role="textbox"][contenteditable="true"]', 'textarea', 'input[type="text"]',
                     'input[type="search"]'];
  const findComposer = () => {
    const el = findEl(TARGET);
    if (el) return el;
    for (const selector of COMPOSERS) {
      const composer = document.querySelector(selector);
      if (composer) return composer;
    }
    return null;
  };
  const el = findComposer();
  if (!el) return JSON.stringify({ ok: false, error: 'Input element not found: ' + TARGET });
  try {
    el.scrollIntoView({ block: 'center', behavior: 'instant' });
  } catch (e) {}
  try {
    el.focus();
  } catch (e) {}
  showHighlightRing(el, BADGE || 'Draft');
  const tag = el.tagName.toLowerCase();
  if (el.isContentEditable) {
    try {
      const selection = window.getSelection();
      const range = document.createRange();
      range.selectNodeContents(el);
      selection.removeAllRanges();
      selection.addRange(range);
      if (!document.execCommand('insertText', false, VALUE)) {
        el.textContent = VALUE;
        el.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText',
                                                   data: VALUE }));
      }
    } catch (e) {
      el.textContent = VALUE;
      el.dispatchEvent(new Event('input', { bubbles: true }));
    }
    return JSON.stringify({ ok: true, mode: 'contenteditable', length: VALUE.length });
  }
  if (tag === 'input' || tag === 'textarea') {
    // The prototype's setter, so that frameworks that track the value property see the change.
    const prototype = tag === 'textarea' ? HTMLTextAreaElement.prototype
                                         : HTMLInputElement.prototype;
    const descriptor = Object.getOwnPropertyDescriptor(prototype, 'value');
    if (descriptor && descriptor.set) descriptor.set.call(el, VALUE);
    else el.value = VALUE;
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
    return JSON.stringify({ ok: true, mode: tag, length: VALUE.length });
  }
  return JSON.stringify({ ok: false, error: 'Target is not an editable field (' + tag + ')' });
)JS";

constexpr std::string_view kPressKeyBody = R"JS(
  const target = document.activeElement || document.body;
  const NOT_TYPED = ['button', 'submit', 'reset', 'checkbox', 'radio', 'file', 'image', 'range',
                     'color', 'hidden'];
  const editable = !!target && (target.isContentEditable || target.tagName === 'TEXTAREA' ||
      (target.tagName === 'INPUT' &&
       !NOT_TYPED.includes((target.getAttribute('type') || '').toLowerCase())));
  if (editable && /^(enter|return|numpadenter)$/i.test(KEY) && !CONFIRMED) {
    return JSON.stringify({ ok: false, risky: true, key: KEY,
                            error: 'Pressing ' + KEY + ' in an editable field needs confirmation' });
  }
  for (const type of ['keydown', 'keypress', 'keyup']) {
    target.dispatchEvent(new KeyboardEvent(type, { key: KEY, code: KEY, bubbles: true,
                                                   cancelable: true }));
  }
  return JSON.stringify({ ok: true, key: KEY });
)JS";

constexpr std::string_view kScrollBody = R"JS(
  const scroller = document.querySelector('[data-testid="conversation-panel-messages"], ' +
                                          '.MessageList, [role="main"], main') ||
                   document.scrollingElement || document.documentElement;
  if (!scroller) return JSON.stringify({ ok: false, error: 'No scrollable container' });
  if (DIR === 'top') scroller.scrollTop = 0;
  else if (DIR === 'bottom') scroller.scrollTop = scroller.scrollHeight;
  else if (DIR === 'up') scroller.scrollBy({ top: -PX, behavior: 'instant' });
  else scroller.scrollBy({ top: PX, behavior: 'instant' });
  const progressPercent = Math.round(
      scroller.scrollTop / Math.max(1, scroller.scrollHeight - scroller.clientHeight) * 100);
  return JSON.stringify({ ok: true, direction: DIR, progressPercent });
)JS";

struct Constant {
    std::string_view name;
    std::string value;
};

std::string program(const std::vector<Constant>& constants,
                    std::initializer_list<std::string_view> parts) {
    std::string text = "(() => {\n";
    for (const Constant& constant : constants) {
        text += "  const " + std::string(constant.name) + " = " + constant.value + ";\n";
    }
    for (const std::string_view part : parts) {
        text += part;
    }
    return text + "})()";
}

std::string number(int value, int lowest, int highest) {
    return std::to_string(std::clamp(value, lowest, highest));
}

std::string literal(std::string_view text) {
    return PelmWebPageAgentBridge::jsonStringLiteral(text);
}

constexpr std::array<std::string_view, 6> kRiskyMarkers = {
    "data-testid=\"send\"",  "data-icon=\"send\"", "aria-label=\"send\"",
    "aria-label=\"gönder\"", "send-button",        "message-send"};

constexpr std::array<std::string_view, 27> kRiskyButtonPatterns = {
    "send",    "gönder",   "gonder",  "reply",    "yanıtla",         "pay",          "öde",
    "ode",     "checkout", "buy",     "satın al", "satin al",        "purchase",     "order",
    "sipariş", "delete",   "sil",     "remove",   "kaldır",          "kaldir",       "block",
    "engelle", "report",   "şikayet", "transfer", "confirm payment", "onayla ve öde"};

bool matchesPattern(std::string_view text, std::string_view pattern) {
    const std::string word(pattern);
    const auto contains = [&](const std::string& part) {
        return text.find(part) != std::string_view::npos;
    };
    return text == pattern || contains(" " + word + " ") || text.starts_with(word + " ") ||
           text.ends_with(" " + word) || contains("=" + word) || contains("\"" + word + "\"");
}

// Lower-case without the locale: "İ" becomes "i" plus a combining dot above, which no pattern
// holds, so the dot goes ("SİL" reads as "sil").
std::string foldedForRisk(std::string_view text) {
    std::string lowered = unicode::lowercased(text);
    const std::string_view combiningDotAbove = "\xCC\x87";
    for (std::size_t at = lowered.find(combiningDotAbove); at != std::string::npos;
         at = lowered.find(combiningDotAbove, at)) {
        lowered.erase(at, combiningDotAbove.size());
    }
    return unicode::trimmed(lowered);
}

std::vector<std::string> stringList(const nlohmann::json& object, const char* key) {
    std::vector<std::string> list;
    const auto found = object.find(key);
    if (found != object.end() && found->is_array()) {
        for (const nlohmann::json& entry : *found) {
            if (entry.is_string()) {
                list.push_back(entry.get<std::string>());
            }
        }
    }
    return list;
}

std::string stringMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

std::optional<std::int64_t> integerMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    return found->get<std::int64_t>();
}

bool isTrue(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && *found == true;
}

// A heading with the count ("REFS (2):") and the entries under it, when there are any.
void appendCounted(std::vector<std::string>& lines, const std::string& heading,
                   const std::vector<std::string>& entries) {
    if (!entries.empty()) {
        lines.push_back(heading + " (" + std::to_string(entries.size()) + "):");
        lines.insert(lines.end(), entries.begin(), entries.end());
    }
}

void appendText(std::vector<std::string>& lines, const std::string& heading,
                const std::string& text) {
    if (!text.empty()) {
        lines.push_back(heading);
        lines.push_back(text);
    }
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

}  // namespace

std::string PelmWebPageAgentBridge::jsonStringLiteral(std::string_view text) {
    const std::string literal = nlohmann::json(std::string(text))
                                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // U+2028 and U+2029 are valid in JSON text but ended a string in JavaScript before ES2019.
    std::string escaped;
    escaped.reserve(literal.size());
    for (std::size_t index = 0; index < literal.size(); ++index) {
        const std::string_view rest = std::string_view(literal).substr(index);
        if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
            escaped += rest[2] == '\xA8' ? "\\u2028" : "\\u2029";
            index += 2;
        } else {
            escaped += literal[index];
        }
    }
    return escaped.size() < 2 ? "\"\"" : escaped;
}

std::string PelmWebPageAgentBridge::snapshotScript(int maxNodes, int maxTextChars,
                                                   std::string_view mode, bool diff) {
    return program({{"MAX_NODES", number(maxNodes, 10, 200)},
                    {"MAX_TEXT", number(maxTextChars, 400, 16000)},
                    {"MODE", literal(mode)},
                    {"DIFF", diff ? "true" : "false"}},
                   {kNormalize, kSecretFields, kSnapshotBody});
}

std::string PelmWebPageAgentBridge::extractTextScript(int maxChars) {
    return program({{"MAX", number(maxChars, 500, 20000)}},
                   {kNormalize, kSecretFields, kExtractTextBody});
}

std::string PelmWebPageAgentBridge::inspectTargetScript(std::string_view target) {
    return program({{"TARGET", literal(target)}}, {kNormalize, kFindElement, kInspectBody});
}

std::string PelmWebPageAgentBridge::clickScript(std::string_view target,
                                                std::optional<std::string_view> label) {
    return program({{"TARGET", literal(target)}, {"BADGE", literal(label.value_or(""))}},
                   {kNormalize, kFindElement, kHighlightRing, kClickBody});
}

std::string PelmWebPageAgentBridge::fillScript(std::string_view target, std::string_view value,
                                               std::optional<std::string_view> label) {
    return program({{"TARGET", literal(target)},
                    {"VALUE", literal(value)},
                    {"BADGE", literal(label.value_or("Draft"))}},
                   {kNormalize, kFindElement, kHighlightRing, kFillBody});
}

std::string PelmWebPageAgentBridge::pressKeyScript(std::string_view key, bool confirmed) {
    return program({{"KEY", literal(key)}, {"CONFIRMED", confirmed ? "true" : "false"}},
                   {kPressKeyBody});
}

std::string PelmWebPageAgentBridge::scrollScript(std::string_view direction, int amount) {
    return program(
        {{"DIR", literal(unicode::lowercased(direction))}, {"PX", number(amount, 80, 3000)}},
        {kScrollBody});
}

std::string PelmWebPageAgentBridge::formatCompactSnapshot(std::string_view json) {
    const nlohmann::json object = parseOutsideJSON(json);
    if (!object.is_object()) {
        return std::string(json);
    }
    std::string title = stringMember(object, "title");
    if (title.empty()) {
        title = "(untitled)";
    }
    const std::string page = title + " | " + stringMember(object, "url");
    std::vector<std::string> lines;
    if (isTrue(object, "isDiff")) {
        if (isTrue(object, "unchanged")) {
            return "PAGE (DIFF · UNCHANGED): " + page + "\nNo changes since previous snapshot.";
        }
        const std::vector<std::string> added = stringList(object, "addedElements");
        const auto nodeCount =
            integerMember(object, "nodeCount").value_or(static_cast<std::int64_t>(added.size()));
        lines.push_back("PAGE (DIFF): " + page + " [total refs: " + std::to_string(nodeCount) +
                        ", +" + std::to_string(added.size()) + "/-" +
                        std::to_string(integerMember(object, "removedCount").value_or(0)) + "]");
        appendCounted(lines, "NEW REFS", added);
        appendText(lines, "NEW CONTENT:", stringMember(object, "addedText"));
        return joinedLines(lines);
    }
    lines.push_back("PAGE: " + page);
    appendCounted(lines, "REFS", stringList(object, "elements"));
    appendText(lines, "CONTENT:", stringMember(object, "text"));
    return joinedLines(lines);
}

bool PelmWebPageAgentBridge::isRiskyAction(std::string_view target,
                                           std::optional<std::string_view> label,
                                           std::optional<std::string_view> resolvedElementText) {
    const std::string text =
        foldedForRisk(std::string(target) + " " + std::string(label.value_or("")) + " " +
                      std::string(resolvedElementText.value_or("")));
    if (text.empty()) {
        return false;
    }
    if (std::any_of(kRiskyMarkers.begin(), kRiskyMarkers.end(), [&](std::string_view marker) {
            return text.find(marker) != std::string::npos;
        })) {
        return true;
    }
    return std::any_of(kRiskyButtonPatterns.begin(), kRiskyButtonPatterns.end(),
                       [&](std::string_view pattern) { return matchesPattern(text, pattern); });
}

}  // namespace pelm
