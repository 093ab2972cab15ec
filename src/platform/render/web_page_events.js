// The page's side of WebPageEvents: listeners that gather input between two frames.
mergeInto(LibraryManager.library, {
  $PPEvents: {
    down: 0, downX: 0, downY: 0, up: 0, held: 0, x: 0, y: 0, back: 0,
    hidden: 0, shown: 0, wheel: 0, backspaces: 0, returns: 0, tapKeys: 0, text: '',
    primary: null,  // the pointer that went down first and is still down
    // The on-screen keyboard: a hidden text box that holds the focused field's text while the
    // game wants it up.
    keyboard: null,
    keyboardWanted: false,
    keyboardChanged: false,
    keyboardLeaving: false,  // the game itself takes the keyboard down: its blur ends nothing
    // Brings the keyboard up; phones only do so while a tap is being handled, so a pointer's
    // release tries again.
    raiseKeyboard: function () {
      var k = PPEvents.keyboard;
      if (PPEvents.keyboardWanted && document.activeElement !== k) k.focus({preventScroll: true});
    },
    // A pointer event's position in canvas pixels.
    at: function (canvas, e) {
      var r = canvas.getBoundingClientRect();
      return [(e.clientX - r.left) * canvas.width / r.width,
              (e.clientY - r.top) * canvas.height / r.height];
    },
  },

  pp_events_listen__deps: ['$PPEvents'],
  pp_events_listen: function () {
    var canvas = document.getElementById('screen');
    if (!canvas) return 0;
    var s = PPEvents;
    canvas.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      if (s.primary !== null) return;
      s.primary = e.pointerId;
      if (canvas.setPointerCapture) try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      var p = s.at(canvas, e);
      s.down = 1; s.downX = p[0]; s.downY = p[1]; s.x = p[0]; s.y = p[1]; s.held = 1;
    });
    canvas.addEventListener('pointermove', function (e) {
      if (s.primary !== null && e.pointerId !== s.primary) return;
      var p = s.at(canvas, e);
      s.x = p[0]; s.y = p[1];
    });
    var release = function (e) {
      if (e.pointerId !== s.primary) return;
      s.primary = null; s.held = 0; s.up = 1;
      s.raiseKeyboard();
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    canvas.addEventListener('wheel', function (e) {
      e.preventDefault();
      s.wheel += -e.deltaY / (e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1);
    }, {passive: false});
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // A tap on the canvas moves no focus, so the keyboard stays up until the game takes it down.
    canvas.addEventListener('touchstart', function (e) { e.preventDefault(); }, {passive: false});
    canvas.addEventListener('mousedown', function (e) { e.preventDefault(); });
    var k = document.createElement('input');
    k.type = 'text';
    k.setAttribute('autocomplete', 'off');
    k.setAttribute('autocorrect', 'off');
    k.setAttribute('autocapitalize', 'words');
    k.setAttribute('spellcheck', 'false');
    k.setAttribute('enterkeyhint', 'done');
    k.setAttribute('aria-label', 'Your name');
    // Out of sight but focusable; 16 px keeps phones from zooming in on it.
    k.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;' +
                      'padding:0;font-size:16px;pointer-events:none;';
    document.body.appendChild(k);
    s.keyboard = k;
    k.addEventListener('input', function () { s.keyboardChanged = true; });
    k.addEventListener('blur', function () {
      // The player put the keyboard away: editing ends as with the return key.
      if (s.keyboardWanted && !s.keyboardLeaving) { s.returns++; s.keyboardWanted = false; }
    });
    window.addEventListener('keydown', function (e) {
      if (e.target === k) {
        // The box takes the typing itself; the return key ends editing.
        if (e.key !== 'Enter') return;
        e.preventDefault();
        s.returns++;
        s.keyboardWanted = false;
        k.blur();
        return;
      }
      // Space and Enter are the tap key, as on the desktop: held down, they tap once.
      if (e.key === 'Escape') s.back = 1;
      else if (e.key === 'Backspace') s.backspaces++;
      else if (e.key === 'Enter') { if (!e.repeat) { s.returns++; s.tapKeys++; } }
      else if (e.key.length === 1 && !e.ctrlKey && !e.metaKey) {
        s.text += e.key;
        if (e.key === ' ' && !e.repeat) s.tapKeys++;
      } else return;
      e.preventDefault();
    });
    // The browser's back gesture: one history entry of our own stands in front of the page and is
    // put back each time back is used, so back never leaves the game.
    history.pushState({pulp: 1}, '');
    window.addEventListener('popstate', function () {
      s.back = 1;
      history.pushState({pulp: 1}, '');
    });
    document.addEventListener('visibilitychange', function () {
      if (document.hidden) s.hidden = 1; else s.shown = 1;
    });
    return 1;
  },

  pp_events_take__deps: ['$PPEvents'],
  pp_events_take: function (f) {
    var s = PPEvents;
    // Written one by one: a frame's input leaves no array behind.
    var i = f >> 2;
    HEAPF32[i] = s.down; HEAPF32[i + 1] = s.downX; HEAPF32[i + 2] = s.downY; HEAPF32[i + 3] = s.up;
    HEAPF32[i + 4] = s.held; HEAPF32[i + 5] = s.x; HEAPF32[i + 6] = s.y; HEAPF32[i + 7] = s.back;
    HEAPF32[i + 8] = s.hidden; HEAPF32[i + 9] = s.shown; HEAPF32[i + 10] = s.wheel;
    HEAPF32[i + 11] = s.backspaces; HEAPF32[i + 12] = s.returns; HEAPF32[i + 13] = s.tapKeys;
    s.down = 0; s.up = 0; s.back = 0; s.hidden = 0; s.shown = 0; s.wheel = 0;
    s.backspaces = 0; s.returns = 0; s.tapKeys = 0;
  },

  pp_keyboard_show__deps: ['$PPEvents'],
  pp_keyboard_show: function (utf8) {
    var s = PPEvents;
    if (!s.keyboard) return;
    s.keyboard.value = UTF8ToString(utf8);
    s.keyboardChanged = false;
    s.keyboardWanted = true;
    s.raiseKeyboard();
  },
  pp_keyboard_hide__deps: ['$PPEvents'],
  pp_keyboard_hide: function () {
    var s = PPEvents;
    if (!s.keyboard) return;
    s.keyboardWanted = false;
    s.keyboardLeaving = true;
    s.keyboard.blur();
    s.keyboardLeaving = false;
  },
  // The box's text when it changed since the last call (malloc'ed), else 0.
  pp_keyboard_take__deps: ['$PPEvents', '$stringToNewUTF8'],
  pp_keyboard_take: function () {
    var s = PPEvents;
    if (!s.keyboard || !s.keyboardChanged) return 0;
    s.keyboardChanged = false;
    return stringToNewUTF8(s.keyboard.value);
  },
  pp_keyboard_set__deps: ['$PPEvents'],
  pp_keyboard_set: function (utf8) {
    if (PPEvents.keyboard) PPEvents.keyboard.value = UTF8ToString(utf8);
  },

  pp_events_text__deps: ['$PPEvents'],
  pp_events_text: function (out, capacity) {
    var s = PPEvents;
    var n = 0;
    // Whole characters only, as many as fit.
    while (n < s.text.length && lengthBytesUTF8(s.text.slice(0, n + 1)) < capacity) ++n;
    var taken = s.text.slice(0, n);
    s.text = s.text.slice(n);
    return stringToUTF8(taken, out, capacity);
  },
});
