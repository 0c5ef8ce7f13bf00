'use strict';
// The pieces a learner moves on the test pages of the question-kinds
// course: a ranking chip stands beside its answer's letter, never over it,
// and shows the place picked for it; an item dragged onto a region of the
// picture keeps its letter and its text on one line, in view.

const assert = require('assert/strict');

// Boxes of the ranking chips and of their answers' letters, and the chips' text.
function rankingState(page) {
  return page.evaluate(() => [...document.querySelectorAll('span.rankchoice')].map((chip) => {
    const letter = chip.closest('.testa').querySelector('.testalet');
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
    };
    return { text: chip.textContent.trim(), chip: box(chip), letter: box(letter) };
  }));
}

async function checkRanking(page) {
  const besideLetters = (state) => {
    for (const [i, { chip, letter }] of state.entries()) {
      assert.ok(chip.right <= letter.left + 0.5, `chip ${i + 1} ends at ${chip.right} px, over its letter from ${letter.left} px`);
      assert.ok(chip.bottom > letter.top && chip.top < letter.bottom, `chip ${i + 1} stands on its letter's line`);
    }
  };
  besideLetters(await rankingState(page));
  const chips = page.locator('span.rankchoice');
  const count = await chips.count();
  for (let i = count - 1; i >= 0; i--) await chips.nth(i).click();
  const picked = await rankingState(page);
  assert.deepEqual(picked.map((s) => s.text), picked.map((s, i) => String(count - i)), 'each chip shows its place');
  besideLetters(picked);
}

async function checkDragging(page) {
  const item = page.locator('span.dragdrop').first();
  const target = page.locator('span.dragtarget').last();
  const from = await item.boundingBox();
  const to = await target.boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 8 });
  await page.mouse.up();
  const placed = await page.evaluate(() => {
    const chip = document.querySelector('span.dragdrop');
    const targets = document.querySelectorAll('span.dragtarget');
    const region = targets[targets.length - 1].getBoundingClientRect();
    const box = chip.getBoundingClientRect();
    const letter = chip.querySelector('.testalet').getBoundingClientRect();
    const text = chip.querySelector('.testans').getBoundingClientRect();
    const seen = document.elementFromPoint(text.left + text.width / 2, text.top + text.height / 2);
    return {
      inTarget: Math.abs(box.left - region.left) < 2 && Math.abs(box.top - region.top) < 2,
      words: chip.querySelector('.testans').textContent.trim(),
      letterTop: letter.top,
      textTop: text.top,
      textSeen: !!seen && chip.querySelector('.testans').contains(seen),
    };
  });
  assert.ok(placed.inTarget, 'the item is placed on the region');
  assert.ok(Math.abs(placed.textTop - placed.letterTop) < 3,
    `"${placed.words}" at ${placed.textTop} px, its letter at ${placed.letterTop} px: not one line`);
  assert.ok(placed.textSeen, `"${placed.words}" is in view on the region`);
}

module.exports = {
  name: 'ranking chips and dragged items show their text',
  appliesTo: (p) => p.site === 'kinds' && /z\.htm$/.test(p.relPath),
  async run(ctx) {
    const { page, session, server, relPath } = ctx;
    // Earlier checks answer and grade the page: start again from a fresh
    // one. Named to run last, so that no check after it meets this visit.
    await session.visit(server.url(relPath));
    if (await page.locator('span.rankchoice').count()) await checkRanking(page);
    if (await page.locator('span.dragdrop').count()) await checkDragging(page);
  },
};
