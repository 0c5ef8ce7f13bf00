'use strict';
// Every page loads, with all its frames, without an uncaught exception, a
// console error or a missing file.

const { describeFaults } = require('../lib/browser');

module.exports = {
  name: 'loads without errors',
  appliesTo: () => true,
  async run(ctx) {
    if (ctx.loadFaults.length) throw new Error(describeFaults(ctx.loadFaults));
  },
};
