'use strict';
// A course whose name and title hold a quote, an apostrophe and "</script>"
// (fixtures/course/quoted-title.txt): the frameset start pages keep the
// title, without its tags, in their script variables and their window
// title. That they load without a fault is the check every page gets.

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');

const TITLE = fs.readFileSync(path.join(__dirname, '..', 'fixtures', 'course', 'quoted-title.txt'), 'utf8').trim();
const WITHOUT_TAGS = TITLE.replace(/<[^>]*>/g, '');

module.exports = {
  name: 'quoted course title kept',
  appliesTo: (p) => p.site === 'quoted' && p.kind === 'frameset',
  async run(ctx) {
    const { page } = ctx;
    assert.equal(await page.evaluate(() => window.course_name), WITHOUT_TAGS, 'course_name');
    assert.equal(await page.evaluate(() => window.Course_ID), WITHOUT_TAGS, 'Course_ID');
    // The window title is shown with its runs of white space collapsed.
    assert.equal(await page.title(), WITHOUT_TAGS.replace(/\s+/g, ' '), 'window title');
  },
};
