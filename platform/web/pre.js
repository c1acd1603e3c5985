// The page's side of the game, run before it starts: the data folder kept in
// the browser's IndexedDB, the game's lines on the console, sound woken by the
// first touch or key, a few of the game's options from the page's address,
// and a status the page (and its tests) can read.
//
//   index.html?level=3&mute          starts on level 3, without sound
//   index.html?hold-at=2             plays fixed 1/60 s frames up to 2 s of game time, then holds
//   index.html?ads=fail              the test ads fail to load (fill, fail or slow, as --ads)
//
// Module.wriggle: frames (run so far), frameMs (the main thread's time in
// each of the last 1200 frames' callbacks, in ms), firstFrameAt (when the
// game's first frame was shown, in ms since the navigation, with ?verbose),
// lines (the game's console lines), saves (copies of the data folder to
// IndexedDB done), copying (a copy is running or waiting), kept (the settings
// file as IndexedDB gave it back at the start, before the game ran, or null)
// and readData(name) (a file of the data folder as text, or null).

Module.wriggle = {
  frames: 0, frameMs: [], firstFrameAt: null, lines: [], saves: 0, copying: false, kept: null,
  readData: function (name) {
    try { return FS.readFile('/data/' + name, { encoding: 'utf8' }); } catch (e) { return null; }
  },
  frameDone: function (frames, ms) {
    this.frames = frames;
    this.frameMs.push(ms);
    if (this.frameMs.length > 1200) this.frameMs.splice(0, this.frameMs.length - 1200);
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

// The remote-config stand-in's address and time limit, as the desktop's
// environment gives them: from the page's own script (window.wriggleEnvironment,
// set before the game loads), never from the address, which anyone can link to.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var given = (typeof window !== 'undefined' && window.wriggleEnvironment) || {};
  ['WRIGGLE_REMOTE_CONFIG_URL', 'WRIGGLE_REMOTE_CONFIG_TIMEOUT'].forEach(function (name) {
    if (typeof given[name] === 'string') ENV[name] = given[name];
  });
});

// Standard output is the game's information lines (with --verbose); standard
// error its warnings and errors, each line marked with its level.
Module.wriggle.line = function (line) {
  this.lines.push(line);
  if (this.firstFrameAt === null && line.indexOf('Window: first frame shown') >= 0)
    this.firstFrameAt = performance.now();
};
Module.print = function (line) {
  Module.wriggle.line(line);
  console.log(line);
};
Module.printErr = function (line) {
  Module.wriggle.line(line);
  if (line.indexOf('[error]') === 0) console.error(line);
  else console.warn(line);
};

// The data folder lives in IndexedDB: read in before the game starts, so the
// settings it loads are the ones kept; written back after every save.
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

// The game's start-up never returns in the browser: Host.cpp's RunFrames hands
// the frames to the page and ends main() with the 'unwind' exception, so that
// what main()'s callers hold on the stack (the scene, the window, the screens)
// lives on for the frames, which reach it by address. That memory stays as it
// was; the stack pointer does not: every call that could throw goes through an
// invoke_* wrapper, which restores the pointer it saw on entry before passing
// an exception on, so by the time 'unwind' leaves main() the pointer is back
// at the top, over everything the start-up keeps, and the first frame would
// write its own locals there. So as the exception leaves main(), before any
// other call into the game can run, the pointer goes back to where RunFrames
// was (Module.wriggleStackInUse): frames then grow below what is kept. The
// first frame checks that it runs below that line (Host.cpp).
Module.preRun.push(function () {
  var main = Module['_main'];
  if (!main) return;
  Module['_main'] = function () {
    try {
      return main.apply(null, arguments);
    } catch (e) {
      if (e === 'unwind' && Module.wriggleStackInUse) stackRestore(Module.wriggleStackInUse);
      throw e;
    }
  };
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
