// The page's side of the game, run before it starts: the data folder kept in
// the browser's IndexedDB, the game's lines on the console, sound woken by the
// first touch or key, a few of the game's options from the page's address,
// and a status the page (and its tests) can read.
//
//   index.html?level=3&mute          starts on level 3, without sound
//   index.html?hold-at=2             plays fixed 1/60 s frames up to 2 s of game time, then holds
//   index.html?ads=fail              the test ads fail to load (fill, fail or slow, as --ads)
//
// Module.wriggle: frames (run so far), lines (the game's console lines),
// saves (copies of the data folder to IndexedDB done), copying (a copy is
// running or waiting), kept (the settings file as IndexedDB gave it back at
// the start, before the game ran, or null) and readData(name) (a file of the
// data folder as text, or null).

Module.wriggle = {
  frames: 0, lines: [], saves: 0, copying: false, kept: null,
  readData: function (name) {
    try { return FS.readFile('/data/' + name, { encoding: 'utf8' }); } catch (e) { return null; }
  },
};

// The game's options a page address may carry: anything else is left out, so
// a link can not point the game at other folders.
Module.arguments = (function () {
  var allowed = { 'level': true, 'hold-at': true, 'language': true, 'ads': true, 'mute': false, 'verbose': false };
  var args = ['--data-dir', '/data'];
  new URLSearchParams(window.location.search).forEach(function (value, name) {
    if (!(name in allowed)) return;
    args.push('--' + name);
    if (allowed[name]) args.push(value);
  });
  return args;
})();

// Standard output is the game's information lines (with --verbose); standard
// error its warnings and errors, each line marked with its level.
Module.print = function (line) {
  Module.wriggle.lines.push(line);
  console.log(line);
};
Module.printErr = function (line) {
  Module.wriggle.lines.push(line);
  if (line.indexOf('[error]') === 0) console.error(line);
  else console.warn(line);
};

// The data folder lives in IndexedDB: read in before the game starts, so the
// settings it loads are the ones kept; written back after every save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('wriggle-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Wriggle: the kept data could not be read (' + error + '); starting without it');
    Module.wriggle.kept = Module.wriggle.readData('settings.json');
    removeRunDependency('wriggle-data');
  });
});

// The game's start-up leaves its stack to the frames that follow (Host.cpp's
// RunFrames), but the exception that ends it moves the stack pointer back up
// over what it leaves; the pointer goes back below it before the first frame.
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (Module.wriggleStackInUse) stackRestore(Module.wriggleStackInUse);
});

// One copy at a time; a save during a copy makes one more copy after it.
(function () {
  var copying = false, again = false;
  Module.wrigglePersist = function () {
    Module.wriggle.copying = true;
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.warn('Wriggle: the data folder could not be kept (' + error + ')');
      else Module.wriggle.saves++;
      if (again) { again = false; Module.wrigglePersist(); }
      else Module.wriggle.copying = false;
    });
  };
})();

// Browsers start sound only after a gesture: SDL wakes its audio on key and
// mouse presses; a tap counts only once the finger lifts, so wake it then too.
['touchend', 'pointerup', 'keydown', 'click'].forEach(function (name) {
  document.addEventListener(name, function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }, true);
});
