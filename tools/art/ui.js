'use strict';
// The "ui" group: panels, buttons, controls, icons, indicators, decorations and the full-screen pictures.
const icons = require('./icons');
const widgets = require('./widgets');
const scenes = require('./scenes');

function sprites() {
  return [...widgets.sprites(), ...icons.sprites(), ...scenes.sprites()];
}

module.exports = { sprites };
