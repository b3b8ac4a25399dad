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
/** @param {string} text */
quorvelPage.say = function(text) {};
/** @param {string} key @param {(string|number)=} arg @return {string} */
quorvelPage.text = function(key, arg) {};
/** @param {string} code */
quorvelPage.setLanguage = function(code) {};
/** @param {*} packed */
quorvelPage.chosenLanguage = function(packed) {};

// Set by a browser test before the page loads: each run driven ends with a line of its frames' digests
// on the console (docs/replays.md).
/** @type {boolean|undefined} */
var quorvelTraceDigests;

// The page's progress store (page_store.js), which the game's side (indexed_db_store.cpp) and the browser
// tests reach by these names.
/** @const */
var quorvelStore = {};
/** @type {string} */
quorvelStore.state;
/** @type {string} */
quorvelStore.why;
/** @type {number} */
quorvelStore.carried;
/** @type {string} */
quorvelStore.persisted;
/** @type {number} */
quorvelStore.started;
/** @type {number} */
quorvelStore.committed;
/** @type {number} */
quorvelStore.lastWrite;
/** @param {string} name @return {string} */
quorvelStore.entries = function(name) {};
/** @param {string} name @param {string} lines */
quorvelStore.put = function(name, lines) {};
/** @type {number} */
quorvelStore.aborts;
/** @param {string} name */
quorvelStore.retry = function(name) {};
/** @param {string} name @return {string} */
quorvelStore.failure = function(name) {};
/** @param {string=} name @return {number} */
quorvelStore.pending = function(name) {};
/** @param {function()} f */
quorvelStore.whenReady = function(f) {};
/** @param {string} key @return {?Uint8Array} */
quorvelStore.run = function(key) {};
/** @param {string} key @param {!Uint8Array} bytes */
quorvelStore.putRun = function(key, bytes) {};
/** @type {string} */
quorvelStore.lastLines;
quorvelStore.writeOf;
quorvelStore.linesOf;

// Runs as links (page_share.js), which shared_run.cpp and the browser tests reach by these names.
/** @const */
var quorvelShare = {};
/** @type {string} */
quorvelShare.last;
/** @param {!Uint8Array} run */
quorvelShare.share = function(run) {};
/** @return {?Object} */
quorvelShare.take = function() {};
/** @return {?Object} */
quorvelShare.opened = function() {};
