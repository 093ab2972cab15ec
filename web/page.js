// The page's side of the game: the canvas's size, the module's settings and the test hook.
(function () {
  var canvas = document.getElementById('screen');
  var status = document.getElementById('status');
  // The canvas holds one pixel per device pixel, so the game is sharp on dense screens.
  function fit() {
    var dpr = window.devicePixelRatio || 1;
    var r = canvas.getBoundingClientRect();
    canvas.width = Math.max(1, Math.round(r.width * dpr));
    canvas.height = Math.max(1, Math.round(r.height * dpr));
  }
  fit();
  window.addEventListener('resize', fit);
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  var query = new URLSearchParams(location.search);
  var options = {scoreServer: location.origin};
  ['seed', 'date', 'manual', 'autoplay', 'offline'].forEach(function (k) { if (query.has(k)) options[k] = query.get(k); });
  var files = {'pulp-parade.wasm': '@GAME_WASM@', 'pulp-parade.data': '@GAME_DATA@'};

  function fail(message) {
    status.textContent = '';
    status.style.display = 'flex';
    var box = document.createElement('div');
    box.textContent = message;
    var again = document.createElement('button');
    again.textContent = 'Try again';
    again.onclick = function () { location.reload(); };
    box.appendChild(document.createElement('br'));
    box.appendChild(again);
    status.appendChild(box);
  }

  var started, drawn;
  var ready = new Promise(function (resolve) { started = resolve; });
  var firstFrame = new Promise(function (resolve) { drawn = resolve; });
  window.Module = {
    pulpOptions: options,
    locateFile: function (name, prefix) { return prefix + (files[name] || name); },
    pulpStarted: function () { status.style.display = 'none'; started(); },
    pulpDrawn: function () { drawn(performance.now()); },
    pulpFailed: function (why) { fail('The game cannot start: ' + why); },
    onAbort: function () { fail('The game stopped unexpectedly.'); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
  // The test hook: the headless driver's commands, one line at a time.
  window.pulp = {
    ready: ready,
    firstFrame: firstFrame,  // resolves with the page's clock at the first drawn frame
    run: function (line) {
      var p = Module.ccall('pp_web_command', 'number', ['string'], [line]);
      var text = Module.UTF8ToString(p);
      Module._free(p);
      var error = text.indexOf('error: ');
      if (error >= 0) throw new Error(text.slice(error + 7));
      return text.split('\n').filter(function (l) { return l; }).map(function (l) { return JSON.parse(l); });
    },
  };
  var script = document.createElement('script');
  script.src = '@GAME_JS@';
  script.onerror = function () { fail('The game could not be downloaded. Check the connection.'); };
  document.body.appendChild(script);
})();
