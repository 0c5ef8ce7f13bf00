'use strict';
// The choice, multiple-select and true-or-false answers of the test pages:
// each answer's text labels its own field, so that a screen reader names
// it by its text and a click on the text ticks it; the question text labels
// none of them, no field stands bare in a list, and no two elements of the
// page share an id.

const assert = require('assert/strict');

module.exports = {
  name: 'each answer labels its own field',
  appliesTo: (p) => ['kinds', 'tstedit', 'sample'].includes(p.site) && /z\.html?$/.test(p.relPath),
  async run(ctx) {
    const { page, relPath } = ctx;
    const ids = await page.$$eval('[id]', (els) => els.map((e) => e.id));
    const repeated = [...new Set(ids.filter((id, i) => ids.indexOf(id) !== i))];
    assert.deepEqual(repeated, [], `${relPath}: ids used twice`);
    const choices = 'input[type=radio], input[type=checkbox]';
    assert.equal(await page.locator(`ul > :is(${choices})`).count(), 0, `${relPath}: answers bare in a list`);

    // The answers of the choice kinds, in list items (table layout) or
    // answer spans (class layout); a scale's fields stand in its table.
    const fields = await page.$$eval(`li > :is(${choices}), .testa > :is(${choices})`, (inputs) => inputs
      .filter((input) => input.offsetParent !== null)
      .map((input) => ({
        id: input.id,
        radio: input.type === 'radio',
        labels: [...input.labels].map((l) => ({ text: l.textContent.trim(), own: l.htmlFor === input.id })),
      })));
    for (const field of fields) {
      assert.equal(field.labels.length, 1, `${relPath}: #${field.id} has one label`);
      assert.ok(field.labels[0].own && field.labels[0].text, `${relPath}: #${field.id} is labelled by its answer's text`);
    }
    // A click on an answer's text ticks the answer (a radio button) or
    // turns it over (a check box): the first and the last of each question,
    // so that one is not the question's first field.
    const question = (id) => id.replace(/a\d+$/, '');
    const ends = fields.filter((f, i) => /a1$/.test(f.id) || !fields[i + 1] || question(fields[i + 1].id) !== question(f.id));
    for (const field of ends) {
      const before = await page.isChecked(`#${field.id}`);
      await page.click(`label[for="${field.id}"]`);
      const after = await page.isChecked(`#${field.id}`);
      assert.ok(field.radio ? after : after !== before, `${relPath}: a click on the text of #${field.id} ticks it`);
    }
  },
};
