'use strict';
// Every function the markup calls from an event attribute or a javascript:
// address is defined in the frame that runs it.

const { undefinedCalls } = require('../lib/handlers');

module.exports = {
  name: 'called functions defined',
  appliesTo: () => true,
  async run(ctx) {
    const missing = await undefinedCalls(ctx.page);
    if (missing.length) {
      throw new Error(missing.map((c) => `${c.name} (<${c.tag} ${c.attr}>, ${c.frame})`).join('\n'));
    }
  },
};
