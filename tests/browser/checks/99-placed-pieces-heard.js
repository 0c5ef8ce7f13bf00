'use strict';
// What a learner places on a test page is heard as well as seen: a ranking
// chip is named by its place and its answer, a line's source by the target
// it is joined to, and an item dropped on a region of the picture leaves no
// control inside another, so that the serious accessibility rules, with
// the one that matches a control's name to its words, pass after a drop.

const assert = require('assert/strict');
const fs = require('fs');

const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

async function checkRanking(page) {
  await page.locator('span.rankchoice').nth(1).click();
  const names = await page.evaluate(() => [...document.querySelectorAll('span.rankchoice')].map((chip) => ({
    name: chip.getAttribute('aria-label') || chip.textContent.trim(),
    answer: chip.closest('.testa').querySelector('.testans').textContent.trim(),
  })));
  for (const [i, { name, answer }] of names.entries()) {
    assert.ok(name.includes(answer), `chip ${i + 1} is named "${name}", without its answer "${answer}"`);
  }
  assert.ok(names[1].name.startsWith('1 '), `the chip ranked first is named "${names[1].name}"`);
}

async function checkLine(page) {
  await page.locator('.linesource > span[id]').first().click();
  await page.locator('.linetarget').nth(1).click();
  const text = await page.locator('.linesource > span[id]').first().textContent();
  assert.ok(/\u2192 B/.test(text), `the source joined to B reads "${text.trim().replace(/\s+/g, ' ')}"`);
}

async function dropFirstItem(page) {
  const from = await page.locator('span.dragdrop').first().boundingBox();
  const to = await page.locator('span.dragtarget').last().boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 8 });
  await page.mouse.up();
}

module.exports = {
  name: 'placed pieces are heard (ranking, lines, dropped items)',
  appliesTo: (p) => p.site === 'kinds' && /z\.htm$/.test(p.relPath),
  async run(ctx) {
    const { page, session, server, relPath } = ctx;
    await session.visit(server.url(relPath));
    if (await page.locator('span.rankchoice').count()) await checkRanking(page);
    if (await page.locator('.linesource > span[id]').count()) await checkLine(page);
    if (!(await page.locator('span.dragdrop').count())) return;
    await dropFirstItem(page);
    await page.evaluate(AXE);
    const faults = await page.evaluate(async () => {
      const result = await window.axe.run(document, {
        iframes: false,
        resultTypes: ['violations'],
        rules: { 'label-content-name-mismatch': { enabled: true } },
      });
      return result.violations
        .filter((v) => v.impact === 'serious' || v.impact === 'critical' || v.id === 'label-content-name-mismatch')
        .map((v) => `${v.id} (${v.nodes.length}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
    assert.deepEqual(faults, [], 'after a drop');
  },
};
