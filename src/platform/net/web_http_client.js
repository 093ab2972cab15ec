// The page's side of the browser's HttpClient: fetch, with a time limit and a size limit.
mergeInto(LibraryManager.library, {
  $PPHttp: {done: [], taken: null, abandoned: null},
  $PPHttp__postset: 'PPHttp.abandoned = new Set();',

  pp_http_start__deps: ['$PPHttp'],
  pp_http_start: function (id, url, contentType, body, length, isPost, timeoutMs, maxBytes) {
    var address = UTF8ToString(url);
    var init = {method: isPost ? 'POST' : 'GET', credentials: 'same-origin'};
    if (isPost) {
      init.body = HEAPU8.slice(body, body + length);
      init.headers = {'Content-Type': UTF8ToString(contentType)};
    }
    var abort = typeof AbortController !== 'undefined' ? new AbortController() : null;
    if (abort) init.signal = abort.signal;
    var timer = setTimeout(function () { if (abort) abort.abort(); }, timeoutMs);
    var finish = function (status, bytes, error) {
      clearTimeout(timer);
      if (PPHttp.abandoned.delete(id)) return;
      PPHttp.done.push({id: id, status: status, bytes: bytes, error: error});
    };
    fetch(address, init).then(function (answer) {
      return answer.arrayBuffer().then(function (buffer) {
        if (buffer.byteLength > maxBytes)
          return finish(answer.status, new Uint8Array(0), address + ': answer larger than ' + maxBytes + ' bytes');
        var error = answer.status >= 400 ? address + ': HTTP ' + answer.status : '';
        finish(answer.status, error ? new Uint8Array(0) : new Uint8Array(buffer), error);
      });
    }).catch(function (e) {
      var why = e && e.name === 'AbortError' ? 'timed out' : 'cannot reach the server';
      finish(0, new Uint8Array(0), address + ': ' + why);
    });
  },

  pp_http_next__deps: ['$PPHttp'],
  pp_http_next: function (status, length) {
    PPHttp.taken = PPHttp.done.shift() || null;
    if (!PPHttp.taken) return 0;
    HEAP32[status >> 2] = PPHttp.taken.status;
    HEAP32[length >> 2] = PPHttp.taken.bytes.length;
    return PPHttp.taken.id;
  },

  pp_http_take__deps: ['$PPHttp'],
  pp_http_take: function (body, error, capacity) {
    var t = PPHttp.taken;
    HEAPU8.set(t.bytes, body);
    stringToUTF8(t.error, error, capacity);
    PPHttp.taken = null;
  },

  pp_http_abandon__deps: ['$PPHttp'],
  pp_http_abandon: function (id) { PPHttp.abandoned.add(id); },
});
