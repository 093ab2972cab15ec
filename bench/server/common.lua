-- Shared by the request scripts: form posts, the seeded device count, and one machine-readable
-- result line per run.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
seeded = tonumber(os.getenv("PP_BENCH_COUNT") or "1000000")

function random_index()
  return math.random(0, seeded - 1)
end

function device(index)
  return string.format("dev%07d", index)
end

function random_device()
  return device(random_index())
end

-- The device's own token, as the game sends it: 32 lowercase hex characters.
function token(index)
  return string.format("%032x", index + 1)
end

function post_body(index)
  return string.format(
    "idDevice=%s&name=Bench%%20Player&score=%d&weapon=%d&indexAvatar=%d&token=%s",
    device(index), math.random(1, 60), math.random(0, 9), math.random(0, 8), token(index))
end

function done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local failed = summary.errors.status + summary.errors.connect + summary.errors.read +
                 summary.errors.write + summary.errors.timeout
  io.write(string.format("RESULT requests=%d rps=%.0f p50_ms=%.3f p99_ms=%.3f failed=%d\n",
    summary.requests, summary.requests / seconds, latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, failed))
end
