'use strict';
// The functions a page's markup calls: every name called in an event
// attribute (onclick=, onload= ...) and in a javascript: address (href,
// src, action), collected from the live document of each frame. A bare
// name counts as defined when the handler's scope resolves it to a
// function: for an event attribute the element, its form, the document
// and the window; for a javascript: address the window. A name reached
// through window, self, parent or top (parent.f(), top.main.g() is not
// followed) is looked up in that window. Other method calls (x.f()),
// keywords and text inside string literals are not names the page defines.

// Runs inside the frame; must stay self-contained.
function collectInFrame() {
  const KEYWORDS = new Set(['if', 'for', 'while', 'switch', 'return', 'typeof', 'function', 'catch',
    'with', 'void', 'delete', 'new', 'in', 'do', 'else', 'instanceof', 'await', 'yield']);
  const WINDOWS = { window: (w) => w, self: (w) => w, parent: (w) => w.parent, top: (w) => w.top };
  // [{ name, via }]: via lists the window steps before the name.
  const calls = (code) => {
    const out = [];
    const bare = code.replace(/'(?:\\.|[^'\\])*'|"(?:\\.|[^"\\])*"|`(?:\\.|[^`\\])*`/g, '""');
    const call = /(?<![\w$])(?<!\.\s*)([A-Za-z_$][\w$]*(?:\s*\.\s*[A-Za-z_$][\w$]*)*)\s*\(/g;
    for (let m = call.exec(bare); m; m = call.exec(bare)) {
      const parts = m[1].split('.').map((p) => p.trim());
      const name = parts.pop();
      if (KEYWORDS.has(name) || parts.some((p) => !Object.hasOwn(WINDOWS, p))) continue;
      out.push({ name, via: parts });
    }
    return out;
  };
  const isFunction = (scopes, name) => scopes.some((o) => {
    try {
      return o && typeof o[name] === 'function';
    } catch {
      return false;
    }
  });
  const found = [];
  for (const el of document.querySelectorAll('*')) {
    for (const attr of el.attributes) {
      const attrName = attr.name.toLowerCase();
      const value = attr.value.trim();
      let code = null;
      let scopes = [window];
      if (attrName.startsWith('on')) {
        code = value;
        scopes = [el, el.form, document, window];
      } else if (['href', 'src', 'action'].includes(attrName) && /^javascript:/i.test(value)) {
        code = value.slice('javascript:'.length);
        try {
          code = decodeURIComponent(code);
        } catch {
          // A lone % in a javascript: address stays as written.
        }
      }
      if (code === null) continue;
      for (const { name, via } of calls(code)) {
        const target = via.reduce((w, step) => WINDOWS[step](w), window);
        const defined = via.length ? isFunction([target], name) : isFunction(scopes, name);
        const called = via.concat(name).join('.');
        found.push({ name: called, tag: el.tagName.toLowerCase(), attr: attrName, defined });
      }
    }
  }
  return found;
}

// Every call of every frame of `page`: [{ frame, name, tag, attr, defined }].
async function collectCalledFunctions(page) {
  const all = [];
  for (const frame of page.frames()) {
    const calls = await frame.evaluate(collectInFrame);
    for (const call of calls) all.push({ frame: frame.url(), ...call });
  }
  return all;
}

// The calls of `page` whose function is not defined where the markup runs it.
async function undefinedCalls(page) {
  return (await collectCalledFunctions(page)).filter((c) => !c.defined);
}

module.exports = { collectCalledFunctions, undefinedCalls };
