// The ranking page loads itself again when the competition's data change.
(function () {
  "use strict";
  var script = document.currentScript;
  var stand = script ? script.getAttribute("data-stand") : "";
  function check() {
    fetch("/api/stand", { cache: "no-store" })
      .then(function (r) { return r.ok ? r.json() : null; })
      .then(function (d) {
        if (d && d.stand && d.stand !== stand) window.location.reload();
      })
      .catch(function () {});
  }
  window.setInterval(check, 5000);
})();
