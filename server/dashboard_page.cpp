/*
 * Builds the dashboard as one HTML page with its data inside. dashboardDataJson turns the summary
 * into JSON, and dashboardPage puts that text and the nonce into the kPage template. In the
 * browser the page's script parses the JSON, draws the canvas charts and fills the feedback table.
 * The keys written here and those the script reads are tied by spelling alone, so they have to
 * change together.
 */
#include "server/dashboard_page.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace server {

namespace {

// Drawn with the 2D canvas API. When every chart is drawn, the body gets data-charts-drawn with
// their number, which the browser test reads.
constexpr std::string_view kPage = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Shredder back end</title>
<style nonce="{{NONCE}}">
  body { font: 14px/1.4 sans-serif; margin: 16px; background: #f4f5f7; color: #222; }
  h1 { font-size: 20px; margin: 0 0 4px; }
  .meta { color: #666; margin-bottom: 12px; }
  .grid { display: grid; grid-template-columns: repeat(auto-fit, minmax(560px, 1fr)); gap: 12px; }
  .card { background: #fff; border-radius: 6px; padding: 12px; box-shadow: 0 1px 2px rgba(0,0,0,.15); }
  .card h2 { font-size: 15px; margin: 0 0 8px; }
  canvas { display: block; }
  table { border-collapse: collapse; width: 100%; }
  th, td { text-align: left; padding: 4px 6px; border-bottom: 1px solid #e3e3e3; vertical-align: top; }
  td.msg { white-space: pre-wrap; word-break: break-word; }
  .empty { color: #888; font-style: italic; }
</style>
</head>
<body>
<h1>Shredder back end</h1>
<div class="meta" id="meta"></div>
<div class="grid">
  <div class="card"><h2>Players and sessions per day</h2><canvas id="chart-days" width="560" height="260"></canvas></div>
  <div class="card"><h2>Time spent per level (minutes)</h2><canvas id="chart-levels" width="560" height="260"></canvas></div>
  <div class="card"><h2>Most thrown objects per level</h2><canvas id="chart-objects" width="560" height="260"></canvas></div>
  <div class="card"><h2>Rating distribution</h2><canvas id="chart-ratings" width="560" height="260"></canvas></div>
  <div class="card"><h2>Latest feedback</h2>
    <table><thead><tr><th>Received (UTC)</th><th>Stars</th><th>Message</th><th>Version</th><th>Platform</th></tr></thead>
    <tbody id="feedback"></tbody></table></div>
</div>
<script id="dashboard-data" type="application/json">{{DATA}}</script>
<script nonce="{{NONCE}}">
(function () {
  "use strict";
  var data = JSON.parse(document.getElementById("dashboard-data").textContent);
  var palette = ["#3b7dd8", "#e8833a", "#4caf50", "#c94f7c", "#8e6cc9", "#d4b82c"];

  function levelName(level) { return level < 0 ? "Tutorial" : "Level " + (level + 1); }

  function setup(id) {
    var canvas = document.getElementById(id);
    var ctx = canvas.getContext("2d");
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    ctx.font = "12px sans-serif";
    return { canvas: canvas, ctx: ctx, w: canvas.width, h: canvas.height };
  }

  function noData(c) {
    c.ctx.fillStyle = "#888";
    c.ctx.fillText("No data yet", c.w / 2 - 30, c.h / 2);
  }

  // Vertical bars, one group per label, one bar per series.
  function barChart(id, labels, series) {
    var c = setup(id), ctx = c.ctx;
    if (!labels.length) { noData(c); return; }
    var left = 44, right = 10, top = 24, bottom = 40;
    var plotW = c.w - left - right, plotH = c.h - top - bottom;
    var max = 1;
    series.forEach(function (s) { s.values.forEach(function (v) { if (v > max) max = v; }); });
    max = Math.max(4, Math.ceil(max / 4) * 4);  // whole-number ticks
    ctx.strokeStyle = "#ccc"; ctx.fillStyle = "#555";
    for (var t = 0; t <= 4; t++) {
      var y = top + plotH - plotH * t / 4;
      ctx.beginPath(); ctx.moveTo(left, y); ctx.lineTo(left + plotW, y); ctx.stroke();
      var tick = max * t / 4;
      ctx.fillText(String(Math.round(tick)), 4, y + 4);
    }
    var groupW = plotW / labels.length, barW = Math.max(2, groupW * 0.8 / series.length);
    labels.forEach(function (label, i) {
      series.forEach(function (s, k) {
        var v = s.values[i], bh = plotH * v / max;
        ctx.fillStyle = s.color;
        ctx.fillRect(left + i * groupW + groupW * 0.1 + k * barW, top + plotH - bh, barW - 1, bh);
      });
      ctx.fillStyle = "#333";
      var text = String(label);
      if (labels.length <= 16 || i % Math.ceil(labels.length / 16) === 0) {
        ctx.save(); ctx.translate(left + i * groupW + groupW / 2, top + plotH + 12); ctx.rotate(-0.35);
        ctx.fillText(text, -ctx.measureText(text).width / 2, 6); ctx.restore();
      }
    });
    var x = left;
    series.forEach(function (s) {
      ctx.fillStyle = s.color; ctx.fillRect(x, 6, 10, 10);
      ctx.fillStyle = "#333"; ctx.fillText(s.name, x + 14, 15);
      x += ctx.measureText(s.name).width + 34;
    });
  }

  // Horizontal bars grouped by level, the most thrown first within each level.
  function objectChart(id, rows) {
    var c = setup(id), ctx = c.ctx;
    if (!rows.length) { noData(c); return; }
    var levels = [];
    rows.forEach(function (r) { if (levels.indexOf(r.level) < 0) levels.push(r.level); });
    var lines = rows.length + levels.length;
    var rowH = Math.max(6, Math.min(18, (c.h - 8) / lines));
    if (c.h < lines * rowH + 8) { c.canvas.height = lines * rowH + 8; c = setup(id); ctx = c.ctx; }
    ctx.font = Math.min(12, rowH - 2) + "px sans-serif";
    var max = 1;
    rows.forEach(function (r) { if (r.count > max) max = r.count; });
    var labelW = 150, y = 4;
    levels.forEach(function (level, li) {
      ctx.fillStyle = "#222"; ctx.fillText(levelName(level), 4, y + rowH - 4); y += rowH;
      rows.filter(function (r) { return r.level === level; }).forEach(function (r) {
        ctx.fillStyle = "#555"; ctx.fillText(r.object_code, 16, y + rowH - 4);
        var w = (c.w - labelW - 50) * r.count / max;
        ctx.fillStyle = palette[li % palette.length]; ctx.fillRect(labelW, y + 2, w, rowH - 4);
        ctx.fillStyle = "#333"; ctx.fillText(String(r.count), labelW + w + 4, y + rowH - 4);
        y += rowH;
      });
    });
  }

  function feedbackTable(rows) {
    var body = document.getElementById("feedback");
    if (!rows.length) {
      var tr = body.insertRow(), td = tr.insertCell();
      td.colSpan = 5; td.className = "empty"; td.textContent = "No feedback yet";
      return;
    }
    rows.forEach(function (f) {
      var tr = body.insertRow();
      [new Date(f.received_at * 1000).toISOString().replace("T", " ").slice(0, 19), String(f.rating), f.message,
       f.app_version, f.platform].forEach(function (text, i) {
        var td = tr.insertCell(); td.textContent = text; if (i === 2) td.className = "msg";
      });
    });
  }

  document.getElementById("meta").textContent = data.devices + " registered devices; generated " +
      new Date(data.generated_at * 1000).toISOString().replace("T", " ").slice(0, 19) + " UTC";

  var drawn = 0;
  barChart("chart-days", data.days.map(function (d) { return d.day; }), [
    { name: "players", color: palette[0], values: data.days.map(function (d) { return d.players; }) },
    { name: "sessions", color: palette[1], values: data.days.map(function (d) { return d.sessions; }) }]);
  drawn++;
  barChart("chart-levels", data.levels.map(function (l) { return levelName(l.level); }), [
    { name: "minutes", color: palette[2], values: data.levels.map(function (l) { return l.seconds / 60; }) }]);
  drawn++;
  objectChart("chart-objects", data.top_objects);
  drawn++;
  var ratingCounts = [0, 1, 2, 3, 4, 5].map(function (stars) {
    var row = data.ratings.filter(function (r) { return r.rating === stars; })[0];
    return row ? row.count : 0;
  });
  barChart("chart-ratings", data.ratings.length ? ["0", "1", "2", "3", "4", "5"] : [], [
    { name: "feedback", color: palette[3], values: ratingCounts }]);
  drawn++;
  feedbackTable(data.feedback);
  document.body.setAttribute("data-charts-drawn", String(drawn));
})();
</script>
</body>
</html>
)html";

// Works from left to right and resumes after the inserted text, so a replacement that contains the
// search text is not replaced again. `from` must not be empty: an empty text is found at every
// position, and the loop would not end.
void replaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

// `generatedAt` and the feedback times are Unix seconds. The script multiplies them by 1000 for
// Date, so 86400 shows as 1970-01-02 00:00:00.
std::string dashboardDataJson(const DashboardSummary& summary, int64_t generatedAt) {
    using Json = nlohmann::ordered_json;
    Json data = Json::object();
    data["generated_at"] = generatedAt;
    data["devices"] = summary.devices;
    // The lists start as explicit empty arrays. Without this, a list with no rows would be left
    // out of the JSON, and the script's use of map and length on it would fail.
    data["days"] = Json::array();
    // A braced list of name and value pairs becomes a JSON object. The script scales bars to the
    // largest value rounded up to a multiple of 4, so a peak of 7 gives 8, with ticks 0, 2, 4, 6
    // and 8. Beyond 16 days it thins the labels: 30 days show every second one.
    for (const auto& d : summary.days) data["days"].push_back({{"day", d.day}, {"players", d.players}, {"sessions", d.sessions}});
    data["levels"] = Json::array();
    // Levels count from zero, so 0 is shown as "Level 1" and a negative level as "Tutorial". The
    // script divides seconds by 60: 90 becomes a bar of 1.5 minutes.
    for (const auto& l : summary.levels) data["levels"].push_back({{"level", l.level}, {"seconds", l.seconds}, {"visits", l.visits}});
    data["top_objects"] = Json::array();
    // Row order matters, since neither this loop nor the script sorts: levels come in order of
    // first appearance, and rows keep their order within a level. The script shrinks lines to 6
    // pixels at the least and then grows the canvas, so 57 rows in 3 levels make 60 lines and a
    // height of 60 * 6 + 8 = 368.
    for (const auto& o : summary.topObjects) {
        data["top_objects"].push_back({{"level", o.level}, {"object_code", o.objectCode}, {"count", o.count}});
    }
    data["ratings"] = Json::array();
    // Ratings without feedback may be absent, as the script fills in zeros: one rating of 4 and
    // three of 5 become 0, 0, 0, 0, 1, 3. An empty list shows "No data yet" instead of empty bars.
    for (const auto& r : summary.ratings) data["ratings"].push_back({{"rating", r.rating}, {"count", r.count}});
    data["feedback"] = Json::array();
    // The script writes these values with textContent, so markup in a message shows as plain text.
    for (const auto& f : summary.latestFeedback) {
        data["feedback"].push_back({{"received_at", f.receivedAt}, {"rating", f.rating}, {"message", f.message},
                                    {"app_version", f.appVersion}, {"platform", f.platform}});
    }
    // The replace handler puts U+FFFD where a string holds invalid UTF-8; the default handler
    // would throw, and one such message would stop the whole page. The -1 gives compact output on
    // one line.
    std::string text = data.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Inside a <script> element no "<" may appear: "</script>" in a message would end it.
    replaceAll(text, "<", "\\u003c");
    // The escaped text is still valid JSON, because "<" can occur only within strings there, and
    // JSON.parse turns it back.
    return text;
}

// Where a Content-Security-Policy header relies on a nonce, `nonce` has to equal the one in it, or
// the browser drops the inline style and script. The data block needs none, since a script element
// of type application/json is not executed.
std::string dashboardPage(const DashboardSummary& summary, int64_t generatedAt, const std::string& nonce) {
    std::string page(kPage);
    // The nonce goes in before the data. In the other order, this search would also replace a
    // "{{NONCE}}" typed into a feedback message.
    replaceAll(page, "{{NONCE}}", nonce);
    replaceAll(page, "{{DATA}}", dashboardDataJson(summary, generatedAt));
    return page;
}

}  // namespace server
