/**
 * @fileoverview What the game's own page (index.html) offers the game's script, for the minifier:
 * these names are the page's and must reach it as they are.
 * @externs
 */

/** @const */
var quorvelPage = {};
/** @return {boolean} */
quorvelPage.touchFirst = function() {};
/** @return {number} */
quorvelPage.layoutSerial = function() {};
/** @return {!Array<number>} */
quorvelPage.safeArea = function() {};
/** @param {boolean} on */
quorvelPage.setDriving = function(on) {};
/** @return {boolean} */
quorvelPage.canVibrate = function() {};
/** @param {number} ms */
quorvelPage.vibrate = function(ms) {};
/** @return {boolean} */
quorvelPage.online = function() {};
quorvelPage.running = function() {};
/** @return {boolean} */
quorvelPage.held = function() {};
/** @param {string} text */
quorvelPage.copy = function(text) {};
