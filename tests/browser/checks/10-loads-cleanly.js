'use strict';
// Every page loads, with all its frames, without an uncaught exception, a
// console error or a missing file.

const { describeFault } = require('../lib/browser');

module.exports = {
  name: 'loads without errors',
  appliesTo: () => true,
  async run(ctx) {
    if (ctx.loadFaults.length) throw new Error(ctx.loadFaults.map(describeFault).join('\n'));
  },
};
