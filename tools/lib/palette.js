'use strict';
// The game's colours. assets/README.md lists the same names for the screen layouts; the art tools
// draw with these so that the sprites and the engine-drawn texts and tints agree.

const palette = {
  // night-sky blues: backgrounds and panels
  night900: '#080C26',
  night800: '#10173F',
  night700: '#18225A',
  night600: '#223180',
  night500: '#2E43A6',
  night400: '#4660D0',
  night300: '#7D93F0',
  // accents
  cyan: '#2EE6F0',
  sky: '#48B4FF',
  // button families: light, base, dark (the lip)
  green300: '#7BF58A', green500: '#2FD159', green700: '#13933A',
  blue300: '#7CC8FF', blue500: '#2F8BFF', blue700: '#1552C4',
  red300: '#FF8A95', red500: '#FF3D55', red700: '#B8142F',
  orange300: '#FFE27A', orange500: '#FFB224', orange700: '#E0650A',
  purple500: '#9B5CFF', purple700: '#5B25C2',
  // metals and rewards
  gold300: '#FFF1A6', gold500: '#FFC928', gold700: '#B87800',
  silver300: '#F4F7FB', silver500: '#C3CCD9', silver700: '#76839A',
  bronze300: '#F5C199', bronze500: '#CD7F45', bronze700: '#7E4520',
  platinum300: '#F2FFFF', platinum500: '#A9E4EC', platinum700: '#4F8C9E',
  diamond300: '#C8F4FF', diamond500: '#3FC8FF', diamond700: '#1560C8',
  // the pitch
  grass300: '#5BCB62', grass500: '#3DAE4B', grass600: '#34A043', grass700: '#23803A', apron: '#1C6B33',
  // the two sides
  teamRed: '#F0303F', teamRedDark: '#A3101F',
  teamBlue: '#2479FF', teamBlueDark: '#0D3FA8',
  // text
  white: '#FFFFFF',
  textMuted: '#AFC0F5',
  ink: '#0A0F2C',
  grey: '#9AA4BC',
  greyDark: '#5A6580',
  outline: '#070A22',
};

module.exports = { palette };
