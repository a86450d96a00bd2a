// The station's page: join with the PC's code, then licence, Return, result, Return.
(function () {
  "use strict";
  var $ = function (id) { return document.getElementById(id); };
  var state = { lizenz: "", letzte: 0, korrektur: false, offen: null };

  function melden(text, art) {
    var m = $("meldung");
    m.textContent = text || "";
    m.className = "meldung" + (art ? " " + art : "");
  }

  function senden(pfad, daten) {
    return fetch(pfad, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      credentials: "same-origin",
      body: JSON.stringify(daten)
    }).then(function (r) {
      return r.json().catch(function () {
        return { ok: false, fehler: "Der PC antwortet nicht verständlich (" + r.status + ")." };
      }).then(function (d) {
        if (r.status === 401) zeigeAnmelden();
        return d;
      });
    }).catch(function () {
      return { ok: false, fehler: "Keine Verbindung zum PC. Bitte das WLAN prüfen und nochmals versuchen." };
    });
  }

  function zeigeAnmelden() {
    $("anmelden").hidden = false;
    $("erfassen").hidden = true;
    $("wer").hidden = true;
    $("name").focus();
  }

  function zeigeErfassen(d) {
    $("anmelden").hidden = true;
    $("erfassen").hidden = false;
    $("wer").hidden = false;
    $("wer").textContent = "Station: " + d.station;
    zeigeListe(d.eintraege || [], d.letzte || 0);
    leeren();
  }

  function zeigeListe(eintraege, letzte) {
    var body = $("liste").tBodies[0];
    body.textContent = "";
    eintraege.forEach(function (e) {
      var tr = document.createElement("tr");
      [e.name, e.sektion, e.resultat, e.zeit].forEach(function (t, i) {
        var td = document.createElement("td");
        td.textContent = t;
        if (i === 2) td.className = "r";
        tr.appendChild(td);
      });
      body.appendChild(tr);
    });
    state.letzte = letzte || (eintraege.length ? eintraege[0].lizenz : 0);
    $("korrigieren").disabled = !state.letzte;
  }

  function schuetzeZeigen(s) {
    $("schuetze").hidden = !s;
    $("resultat").disabled = !s;
    $("tiefschuss").disabled = !s;
    $("speichern").disabled = !s;
    if (!s) return;
    $("schuetzeName").textContent = s.name;
    $("schuetzeSektion").textContent = s.sektion + ", " + s.kurs + (s.neu ? " (neu aus den Stammdaten)" : "");
    $("schuetzeBisher").textContent = s.bisher ? "Bisher: " + s.bisher : "Noch kein Resultat";
  }

  function leeren() {
    state.lizenz = "";
    state.korrektur = false;
    fragenSchliessen();
    $("lizenz").value = "";
    $("resultat").value = "";
    $("tiefschuss").value = "";
    schuetzeZeigen(null);
    $("lizenz").focus();
  }

  function nachschlagen(korrektur) {
    var lizenz = $("lizenz").value.trim();
    if (!/^[0-9]{1,9}$/.test(lizenz)) {
      melden("Die Lizenznummer besteht nur aus Ziffern.", "fehler");
      return;
    }
    senden("/api/lizenz", { lizenz: lizenz }).then(function (d) {
      if (!d.ok) {
        schuetzeZeigen(null);
        melden(d.fehler, "fehler");
        $("lizenz").select();
        return;
      }
      state.lizenz = lizenz;
      state.korrektur = !!korrektur;
      schuetzeZeigen(d.schuetze);
      $("resultat").value = d.schuetze.resultat;
      $("tiefschuss").value = d.schuetze.tiefschuss;
      melden(korrektur ? "Korrektur: neues Resultat eingeben." : "", "");
      $("resultat").focus();
      $("resultat").select();
    });
  }

  function speichern(bestaetigt) {
    if (!state.lizenz) return;
    var resultat = $("resultat").value.trim();
    if (!/^[0-9]{1,3}$/.test(resultat)) {
      melden("Bitte das Resultat eingeben (nur Ziffern).", "fehler");
      $("resultat").focus();
      return;
    }
    var daten = {
      lizenz: state.lizenz,
      resultat: resultat,
      tiefschuss: $("tiefschuss").value.trim(),
      bestaetigt: bestaetigt || [],
      korrektur: state.korrektur
    };
    $("speichern").disabled = true;
    senden("/api/eintrag", daten).then(function (d) {
      $("speichern").disabled = false;
      if (!d.ok) {
        melden(d.fehler, "fehler");
        return;
      }
      if (d.status === "frage") {
        fragenZeigen(d.fragen, daten);
        return;
      }
      melden("Gespeichert: " + d.text, "ok");
      zeigeListe(d.eintraege || [], 0);
      leeren();
    });
  }

  function fragenZeigen(fragen, daten) {
    var liste = $("fragenListe");
    liste.textContent = "";
    fragen.forEach(function (f) {
      var li = document.createElement("li");
      li.textContent = f.text;
      liste.appendChild(li);
    });
    state.offen = daten.bestaetigt.concat(fragen.map(function (f) { return f.key; }));
    $("fragen").hidden = false;
    melden("", "");
    // As in the program's questions, No is the answer Return gives.
    $("nein").focus();
  }

  function fragenSchliessen() {
    $("fragen").hidden = true;
    state.offen = null;
  }

  document.addEventListener("DOMContentLoaded", function () {
    $("anmeldeForm").addEventListener("submit", function (ev) {
      ev.preventDefault();
      senden("/api/anmelden", { name: $("name").value, code: $("code").value.trim() })
        .then(function (d) {
          if (!d.ok) {
            melden(d.fehler, "fehler");
            $("code").select();
            return;
          }
          melden("Angemeldet als " + d.station + ".", "ok");
          zeigeErfassen(d);
        });
    });
    $("eintragForm").addEventListener("submit", function (ev) { ev.preventDefault(); });
    $("lizenz").addEventListener("keydown", function (ev) {
      if (ev.key === "Enter") { ev.preventDefault(); nachschlagen(false); }
    });
    // A shooter looked up before leaves the line when the licence is typed in.
    $("lizenz").addEventListener("input", function () {
      if (state.lizenz) { state.lizenz = ""; state.korrektur = false; schuetzeZeigen(null); }
      fragenSchliessen();
    });
    ["resultat", "tiefschuss"].forEach(function (id) {
      $(id).addEventListener("keydown", function (ev) {
        if (ev.key === "Enter") { ev.preventDefault(); speichern([]); }
      });
      $(id).addEventListener("input", fragenSchliessen);
    });
    $("speichern").addEventListener("click", function () { speichern([]); });
    $("ja").addEventListener("click", function () {
      var bestaetigt = state.offen || [];
      fragenSchliessen();
      speichern(bestaetigt);
    });
    $("nein").addEventListener("click", function () {
      fragenSchliessen();
      melden("Nicht gespeichert.", "");
      $("resultat").focus();
      $("resultat").select();
    });
    $("korrigieren").addEventListener("click", function () {
      if (!state.letzte) return;
      $("lizenz").value = String(state.letzte);
      nachschlagen(true);
    });
    fetch("/api/station", { credentials: "same-origin", cache: "no-store" })
      .then(function (r) { return r.json(); })
      .then(function (d) { if (d.angemeldet) zeigeErfassen(d); else zeigeAnmelden(); })
      .catch(function () { zeigeAnmelden(); melden("Keine Verbindung zum PC.", "fehler"); });
  });
})();
