// The sizing page: builds a case from the form, sends it to /api/size and
// /api/vary, and shows the answer. Every text that comes from a case or from
// the server is put into the page as text (textContent, input values), never
// as HTML; the sketches are shown as images.
"use strict";

const INLET = 0;
const OUTLET = 1;
const AIR_CATEGORY = "DHE AIR COOLER";
// The check rating's key figures, shown in this order; their labels and
// units, and the advisory designs' figures, are the tool's (/api/schema).
const CHECK_FIGURES = ["capacityRatio", "serviceU", "faceVelocityFtMin", "airPressureDropPa", "tubePressureDropPsi",
                       "allowedTubePressureDropPsi", "tubeVelocityFtS", "wallHeatTransferFactor", "fanPowerHp",
                       "totalFanPowerHp", "motorHp"];
// The advisory designs' figures shown in their own rows, after the others:
// each limit's use, the limit that holds the design and the grid's ends it
// stands at.
const LIMIT_USE = "limitUse";
const BINDING_LIMIT = "bindingLimit";
const GRID_EDGES = "gridEdges";
const OWN_ROWS = [LIMIT_USE, BINDING_LIMIT, GRID_EDGES];
// What limits the module's own design: its search takes the first that fits.
const MODULE_BINDING = "the module's search: fewest bays, then the smallest width, rows and length";
// The advisory designs, the recommended one first, and how the frontier
// chart marks each.
const ADVISORY = [["leastCost", "Advisory: least cost"], ["leastArea", "Advisory: least area"],
                  ["leastPower", "Advisory: least fan power"]];
// The fields of the "Rate a cooler" panel: the key of the case's "rate", the
// advisory figure that prefills it (the module's own beside it, by the
// figure's moduleFigure), and its units in English and in SI ("" a count).
const RATE_FIELDS = [["bays", "numberOfBays", "", ""], ["bayWidth", "bayWidthFt", "FT", "M"],
                     ["tubeLength", "tubeLengthFt", "FT", "M"], ["tubeRows", "tubeRows", "", ""],
                     ["tubePasses", "tubePasses", "", ""], ["faceVelocity", "faceVelocityFtMin", "FT/MIN", "M/S"],
                     ["fansPerBay", "fansPerBay", "", ""]];
// SI per English unit of the panel's quantities: 1 ft = 0.3048 m, 1 ft/min = 0.00508 m/s.
const RATE_SI_FACTOR = {"FT": 0.3048, "FT/MIN": 0.00508};

let model = null;        // /api/form: what the form is built from
let schema = null;       // /api/schema: the tool's figures and the sweep's most values
let passThrough = {};    // the parts of an opened case that the form does not show
let fieldOf = new Map(); // key path of the last case sent -> its row in the form
let lastAnswer = null;   // the last /api/size answer
let lastRated = null;    // the last answer that rated a given cooler
let sketchUrl = null;
const unitsInputs = [];  // each units field of a quantity and its kind

const $ = (id) => document.getElementById(id);

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (name === "text") node.textContent = value;
    else if (name === "className") node.className = value;
    else node.setAttribute(name, value);
  }
  for (const child of children) node.append(child);
  return node;
}

function setStatus(text, isError = false) {
  $("status").textContent = text;
  $("status").className = isError ? "error" : "";
}

function isMetric() {
  return $("units-metric").checked;
}

// A number for reading: whole numbers as they are, others to 4 significant
// digits, and any value of 10000 or more to the whole number (no exponent).
function formatNumber(value) {
  if (typeof value !== "number") return String(value);
  if (!Number.isFinite(value)) return String(value);
  if (Math.abs(value) >= 1e21) return String(value);
  if (Math.abs(value) >= 10000 || Number.isInteger(value)) return String(Math.round(value));
  return String(Number(value.toPrecision(4)));
}

// ---------------------------------------------------------------- the form

function unitsList(kind) {
  return kind && model.units[kind] ? `units-${kind.replace(/[^a-z]+/g, "-")}` : null;
}

function buildDatalists() {
  const holder = $("datalists");
  const all = element("datalist", {id: "units-all"});
  for (const [kind, texts] of Object.entries(model.units)) {
    const list = element("datalist", {id: unitsList(kind)});
    for (const text of texts) {
      list.append(element("option", {value: text}));
      all.append(element("option", {value: text}));
    }
    holder.append(list);
  }
  holder.append(all);
}

// One row of the form: a label, a value input and (for a quantity with
// units) a units input offering the texts of its kind.
function quantityRow(label, kind, withUnits = true) {
  const value = element("input", {inputmode: "decimal", "aria-label": `${label} value`});
  const row = element("div", {className: "row"}, element("label", {text: label}), value);
  let units = null;
  if (withUnits) {
    units = element("input", {"aria-label": `${label} units`, placeholder: "units"});
    const list = unitsList(kind);
    if (list) units.setAttribute("list", list);
    row.append(units);
  }
  if (units) unitsInputs.push({units, kind});
  return {row, value, units, kind};
}

// The units fields of a kind propose the project's units: the module's
// English text, or the usual metric one (the field's width holds the text
// alone; "e.g." is in its tooltip).
function showUnitsHints() {
  for (const {units, kind} of unitsInputs) {
    if (!kind || !model.units[kind]) continue;
    const text = isMetric() ? model.metricUnits[kind] : model.units[kind][0];
    units.placeholder = text;
    units.title = `units, e.g. ${text}`;
  }
}

function buildStream(position) {
  const holder = $(position === INLET ? "stream-inlet" : "stream-outlet");
  holder.append(element("h3", {text: position === INLET ? "Hot inlet stream" : "Hot outlet stream"}));
  const name = element("input", {"aria-label": "stream name"});
  const classCode = element("select", {"aria-label": "stream class code"});
  for (const code of model.classCodes) classCode.append(element("option", {value: String(code), text: String(code)}));
  const nameRow = element("div", {className: "row wide"}, element("label", {text: "Name"}), name);
  const classRow = element("div", {className: "row"}, element("label", {text: "Class code"}), classCode);
  holder.append(nameRow, classRow);
  const properties = new Map();
  for (const property of model.properties) {
    const row = quantityRow(property.name.toLowerCase(), property.kind);
    holder.append(row.row);
    properties.set(property.name, row);
  }
  return {holder, name, nameRow, classCode, properties};
}

const form = {streams: [], air: new Map(), design: new Map(), check: new Map()};

function buildForm() {
  buildDatalists();
  form.streams = [buildStream(INLET), buildStream(OUTLET)];
  for (const criterion of model.criteria) {
    const row = quantityRow(criterion.name, criterion.kind);
    $("air-temperatures").append(row.row);
    form.air.set(criterion.name, row);
  }
  for (const parameter of model.parameters) {
    const row = quantityRow(parameter.key, parameter.kind, parameter.rule === "converted");
    $("design-parameters").append(row.row);
    form.design.set(parameter.key, row);
  }
  for (const option of model.checkOptions) {
    const row = quantityRow(option.label, null);
    const list = element("datalist", {id: `check-units-${option.name}`});
    for (const text of option.units) list.append(element("option", {value: text}));
    $("datalists").append(list);
    row.units.setAttribute("list", list.id);
    $("check-options").append(row.row);
    form.check.set(option.name, row);
  }
  buildSweepChoices();
  showUnitsHints();
}

function addOtherParameter(name = "", text = "") {
  const nameInput = element("input", {"aria-label": "parameter name", value: name});
  const textInput = element("input", {"aria-label": "parameter value text", value: text});
  const remove = element("button", {type: "button", text: "×", "aria-label": "remove the parameter"});
  const row = element("div", {className: "row other"}, nameInput, textInput, remove);
  remove.addEventListener("click", () => row.remove());
  $("other-parameters").append(row);
}

// A value text "NUMBER UNITS" (a line break or spaces between) as its two
// parts; a text that is not so is kept whole as the value.
function splitValueText(text) {
  const match = /^\s*(\S+)\s+([\s\S]*\S)\s*$/.exec(text);
  return match ? [match[1], match[2]] : [text.trim(), ""];
}

function clearForm() {
  for (const stream of form.streams) {
    stream.name.value = "";
    stream.classCode.value = String(model.classCodes[0]);
    stream.otherProperties = {};
    for (const row of stream.properties.values()) row.value.value = row.units.value = "";
  }
  for (const rows of [form.air, form.design, form.check]) {
    for (const row of rows.values()) {
      row.value.value = "";
      if (row.units) row.units.value = "";
    }
  }
  $("other-parameters").replaceChildren();
  clearNotes();
}

function setQuantity(row, quantity) {
  row.value.value = quantity.value === undefined || quantity.value === null ? "" : String(quantity.value);
  if (row.units) row.units.value = quantity.units || "";
}

function parametersOf(item) {
  if (Array.isArray(item.parameters)) return item.parameters.map((pair) => [String(pair[0]), String(pair[1])]);
  return Object.entries(item.parameters || {}).map(([name, text]) => [name, String(text)]);
}

// Fills the form from a case; what the form does not show is kept aside and
// sent with it.
function loadCase(item) {
  if (item === null || typeof item !== "object" || Array.isArray(item)) throw new Error("a case file holds an object");
  clearForm();
  const rest = structuredClone(item);
  $(item.metric === true ? "units-metric" : "units-english").checked = true;
  showUnitsHints();
  delete rest.metric;
  const parameters = parametersOf(item);
  delete rest.parameters;
  const streamNames = model.streamKeys.map((key) => (parameters.find(([name]) => name === key) || [key, ""])[1]);
  const streams = Array.isArray(item.streams) ? item.streams.slice() : [];
  streamNames.forEach((streamName, position) => {
    const stream = form.streams[position];
    stream.name.value = streamName;
    const index = streams.findIndex((s) => s && (s.name || "") === streamName &&
                                          model.classCodes.includes(s.class ?? model.classCodes[0]));
    if (index < 0 || (position === OUTLET && streamName === streamNames[INLET])) return;
    const [found] = streams.splice(index, 1);
    stream.classCode.value = String(found.class ?? model.classCodes[0]);
    const others = {};
    for (const [name, quantity] of Object.entries(found.properties || {})) {
      const row = stream.properties.get(name);
      if (row) setQuantity(row, quantity);
      else others[name] = quantity;
    }
    stream.otherProperties = others;
  });
  rest.streams = streams;
  const criteria = structuredClone(item.criteria || {});
  const air = criteria[AIR_CATEGORY] || {};
  for (const [name, row] of form.air) {
    if (air[name]) setQuantity(row, air[name]);
    delete air[name];
  }
  if (criteria[AIR_CATEGORY] && Object.keys(air).length === 0) delete criteria[AIR_CATEGORY];
  rest.criteria = criteria;
  for (const [name, quantity] of Object.entries(item.check || {})) {
    const row = form.check.get(name);
    if (row) setQuantity(row, quantity);
  }
  delete rest.check;
  // The first pair of a name is the one the module reads (the stream names
  // and the design parameters); any further pair, and a name the module does
  // not read, is shown among the other parameters.
  const taken = new Set();
  for (const [name, text] of parameters) {
    if (taken.has(name) || !(model.streamKeys.includes(name) || form.design.has(name))) {
      addOtherParameter(name, text);
      continue;
    }
    taken.add(name);
    const row = form.design.get(name);
    if (!row) continue;
    const [value, units] = row.units ? splitValueText(text) : [text.trim(), ""];
    row.value.value = value;
    if (row.units) row.units.value = units;
  }
  passThrough = rest;
}

function quantityOf(row) {
  const text = row.value.value.trim();
  if (text === "") return null;
  const number = Number(text);
  return {value: Number.isFinite(number) ? number : text, units: row.units ? row.units.value.trim() : ""};
}

// The case of the form, in the case-file format, and the key path of each of
// its fields (for the notes).
function caseOfForm() {
  const paths = new Map();
  const item = {metric: isMetric()};
  for (const [key, value] of Object.entries(passThrough)) {
    if (!["streams", "criteria"].includes(key)) item[key] = value;
  }
  const streams = [];
  form.streams.forEach((stream, position) => {
    const name = stream.name.value;
    const code = Number(stream.classCode.value);
    if (position === OUTLET && name === form.streams[INLET].name.value && code === Number(form.streams[INLET].classCode.value)) return;
    const properties = {};
    const at = `streams[${streams.length}]`;
    paths.set(at, stream.nameRow);
    for (const [propertyName, row] of stream.properties) {
      const quantity = quantityOf(row);
      if (quantity) properties[propertyName] = quantity;
      paths.set(`${at}.properties.${propertyName}`, row.row);
    }
    Object.assign(properties, stream.otherProperties || {});
    streams.push({name, class: code, properties});
  });
  item.streams = streams.concat(passThrough.streams || []);
  const criteria = structuredClone(passThrough.criteria || {});
  const air = {};
  for (const [name, row] of form.air) {
    const quantity = quantityOf(row);
    if (quantity) air[name] = quantity;
    paths.set(`criteria.${AIR_CATEGORY}.${name}`, row.row);
  }
  if (Object.keys(air).length) criteria[AIR_CATEGORY] = Object.assign(criteria[AIR_CATEGORY] || {}, air);
  item.criteria = criteria;
  const parameters = [];
  model.streamKeys.forEach((key, position) => {
    parameters.push([key, form.streams[position].name.value]);
    paths.set(`parameters.${key}`, form.streams[position].nameRow);
  });
  for (const [key, row] of form.design) {
    paths.set(`parameters.${key}`, row.row);
    const value = row.value.value.trim();
    if (value === "") continue;
    const units = row.units ? row.units.value.trim() : "";
    parameters.push([key, units ? `${value}\n${units}` : value]);
  }
  // Only the rows: the notes shown beside them (showNote) sit among them.
  for (const row of $("other-parameters").querySelectorAll(":scope > .row")) {
    const [nameInput, textInput] = row.querySelectorAll("input");
    if (nameInput.value === "") continue;
    parameters.push([nameInput.value, textInput.value]);
    if (!paths.has(`parameters.${nameInput.value}`)) paths.set(`parameters.${nameInput.value}`, row);
  }
  item.parameters = parameters;
  const check = {};
  for (const [name, row] of form.check) {
    const quantity = quantityOf(row);
    if (quantity) check[name] = quantity;
    paths.set(`check.${name}`, row.row);
  }
  if (Object.keys(check).length) item.check = check;
  return {item, paths};
}

// ---------------------------------------------------------------- notes

function clearNotes() {
  for (const note of document.querySelectorAll("#case-form .note")) note.remove();
  for (const row of document.querySelectorAll("#case-form .has-note")) row.classList.remove("has-note", "has-error");
  for (const field of document.querySelectorAll("#case-form .at-fault")) field.classList.remove("at-fault");
}

// The row of a key path, or of the nearest path above it that has one.
function rowOf(path) {
  for (let at = path; at; at = at.replace(/(\.[^.[\]]*|\[\d+\])$/, "")) {
    if (fieldOf.has(at)) return fieldOf.get(at);
    if (!/(\.[^.[\]]*|\[\d+\])$/.test(at)) break;
  }
  return null;
}

// The field of a row that a key path names: the value or the units of a
// quantity (its first and second input), else none in particular.
function fieldAt(row, path) {
  const fields = row.querySelectorAll("input, select");
  if (/\.value$/.test(path)) return fields[0] || null;
  if (/\.units$/.test(path)) return fields[1] || null;
  return null;
}

// A message of the case reader in the words of the form: what it expected,
// said as what to give. "expected a number, got a string" is a value field
// whose text is not a number (a decimal comma, a letter for a digit).
function plainWords(text, field) {
  if (/^expected a number, got a string$/.test(text) && field) {
    const given = field.value.trim();
    const comma = /^[+-]?\d*,\d+$/.test(given) ? `; write the decimal point as a point: ${given.replace(",", ".")}` : "";
    return `"${given}" is not a number${comma}.`;
  }
  const expected = /^expected (.+?)(?:, got (.+))?$/.exec(text);
  if (expected) {
    const wanted = expected[1].replace(/^a string\b/, "a text");
    return `Give ${wanted}${expected[2] ? ` here, not ${expected[2]}` : ""}.`;
  }
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// A note beside the row of its key path, in plain words, the field it names
// marked and the key path in its tooltip; a note on no row of the form goes
// above it with its key path.
function showNote(path, text, isError = false) {
  // A refused case's message starts with its key path.
  const said = path && text.startsWith(`${path}: `) ? text.slice(path.length + 2) : text;
  const row = path ? rowOf(path) : null;
  const field = row ? fieldAt(row, path) : null;
  const note = element("p", {className: isError ? "note error" : "note"});
  if (path) note.title = path;
  if (path && !row) note.append(element("span", {className: "where", text: path}));
  note.append(plainWords(said, field));
  if (row) {
    row.classList.add("has-note");
    if (isError) row.classList.add("has-error");
    if (field) field.classList.add("at-fault");
    row.after(note);
  } else {
    $("general-notes").append(note);
  }
}

// ---------------------------------------------------------------- results

// The report's advisory designs, or null when it holds none (its note says why).
function advisoryOf(answer) {
  return answer.advisory && typeof answer.advisory === "object" ? answer.advisory : null;
}

function figureUnits(answer, path) {
  return (answer.figureUnits || {})[path] || null;
}

// A figure's entry in the tool's figures of a section of the report.
function figureOf(section, key) {
  return schema.figures[section].find((figure) => figure.key === key);
}

// A figure in the project's units system, and in the other beside it:
// [shown, beside]. A figure without an SI view is shown in `plainUnits`.
function figureTexts(answer, path, value, plainUnits = "") {
  if (value === null || value === undefined) return ["—", ""];
  if (typeof value !== "number") return [String(value), ""];
  const view = figureUnits(answer, path);
  if (!view) return [plainUnits ? `${formatNumber(value)} ${plainUnits}` : formatNumber(value), ""];
  const [units, si, siUnits] = view;
  const english = `${formatNumber(value)} ${units}`;
  if (si === null) return [english, ""];
  const metric = `${formatNumber(si)} ${siUnits}`;
  return isMetric() ? [metric, english] : [english, metric];
}

function figureCells(answer, path, value, plainUnits = "") {
  const [shown, beside] = figureTexts(answer, path, value, plainUnits);
  return [element("td", {className: "number", text: shown}), element("td", {className: "beside", text: beside})];
}

// One cell: the figure, and below it the figure in the other system (the
// designs' table, three designs wide, so that it fits a narrow panel).
function figureCell(answer, path, value, plainUnits = "") {
  const [shown, beside] = figureTexts(answer, path, value, plainUnits);
  const cell = element("td", {className: "number"}, shown);
  if (beside) cell.append(element("span", {className: "beside", text: beside}));
  return cell;
}

// A row of a figures table: the figure's label, then its cells.
function figureRow(answer, dataFigure, figure, path, value) {
  return element("tr", {"data-figure": dataFigure}, element("td", {text: figure.label}),
                 ...figureCells(answer, path, value, figure.units));
}

// A check rating's findings, each its code and its text.
function showFindings(list, findings) {
  for (const finding of findings || []) {
    list.append(element("li", {}, element("code", {text: finding.code}), finding.text));
  }
}

function showMessages(answer) {
  const holder = $("messages");
  holder.replaceChildren();
  for (const [key, title] of [["warnings", "Warnings"], ["errors", "Errors"]]) {
    const texts = answer[key] || [];
    if (!texts.length) continue;
    holder.append(element("h3", {text: title}));
    const list = element("ul", {className: `messages-${key}`});
    for (const text of texts) list.append(element("li", {text}));
    holder.append(list);
  }
}

function showModuleResults(answer) {
  const table = $("module-results");
  table.replaceChildren(element("tr", {}, element("th", {text: "Result"}), element("th", {text: "Value"}),
                                       element("th", {text: "Beside"})));
  for (const [name, text] of answer.parameters) {
    const [number, units] = splitValueText(text);
    const value = Number(number);
    const view = figureUnits(answer, `results.${name}`);
    let shown = units ? `${number} ${units}` : number;
    let beside = "";
    if (view && Number.isFinite(value) && view[1] !== null) {
      const metric = `${formatNumber(view[1])} ${view[2]}`;
      const english = `${formatNumber(value)} ${units}`;
      [shown, beside] = isMetric() ? [metric, english] : [english, metric];
    } else if (Number.isFinite(value) && number !== "") {
      shown = units ? `${formatNumber(value)} ${units}` : formatNumber(value);
    }
    table.append(element("tr", {}, element("td", {text: name}), element("td", {className: "number", text: shown}),
                         element("td", {className: "beside", text: beside})));
  }
}

function showCheck(answer) {
  const table = $("check-figures");
  const findings = $("check-findings");
  table.replaceChildren();
  findings.replaceChildren();
  const check = answer.check;
  if (!check) {
    table.append(element("tr", {}, element("td", {text: answer.checkNote || "The check rating did not rate this cooler."})));
    return;
  }
  for (const key of CHECK_FIGURES) {
    const figure = figureOf("check", key);
    table.append(figureRow(answer, key, figure, `check.${key}`, check[key]));
  }
  showFindings(findings, check.findings);
}

// A figure's number in the project's units system (its SI view for a metric
// project), for a chart.
function numberInUnits(answer, path, value) {
  const view = figureUnits(answer, path);
  return isMetric() && view && view[1] !== null ? view[1] : value;
}

// The designs whose hotter days the page shows, each at the module's air
// inlets: [name, key path of its "simulation", the simulation], the module's
// design first, then each advisory design the report holds, then a cooler
// the case gave to rate.
const HOTTER_DAYS_NAMES = {leastCost: "least-cost design", leastArea: "least-area design",
                           leastPower: "least-power design"};
function hotterDaysDesigns(answer) {
  const designs = answer.simulation ? [["module's design", "simulation", answer.simulation]] : [];
  const advisory = advisoryOf(answer);
  for (const [name] of advisory ? ADVISORY : []) {
    const days = advisory[name] && advisory[name].simulation;
    if (days) designs.push([HOTTER_DAYS_NAMES[name], `advisory.${name}.simulation`, days]);
  }
  const rated = answer.rated && typeof answer.rated === "object" ? answer.rated.simulation : null;
  if (rated) designs.push(["rated cooler", "rated.simulation", rated]);
  return designs;
}

// The hotter days of the module's design and the advisory designs: a row per
// air inlet (each design's process outlet and duty fraction, and the designs
// capped there), each design's hottest air for the duty with its margin, and
// a chart of the process outlet over the air inlet, a line per design, with
// the target outlet dashed.
const HOTTER_DAYS_FIGURES = ["processOutletF", "dutyFraction"];
function showHotterDays(answer) {
  const table = $("hotter-days");
  const chart = $("hotter-days-chart");
  const hottestAir = $("hottest-air");
  table.replaceChildren();
  chart.replaceChildren();
  hottestAir.replaceChildren();
  const designs = hotterDaysDesigns(answer);
  if (!designs.length) {
    table.append(element("tr", {}, element("td", {text: "No design to simulate."})));
    return;
  }
  const days = designs[0][2];
  const groups = element("tr", {}, element("th", {text: ""}));
  const head = element("tr", {}, element("th", {text: figureOf("simulation", "airInletF").label}));
  for (const [name] of designs) {
    groups.append(element("th", {text: name, colspan: String(HOTTER_DAYS_FIGURES.length)}));
    for (const key of HOTTER_DAYS_FIGURES) head.append(element("th", {text: figureOf("simulation", key).label}));
  }
  groups.append(element("th", {text: ""}));
  head.append(element("th", {text: ""}));
  table.append(groups, head);
  days.points.forEach((point, index) => {
    const row = element("tr", {"data-point": String(index)},
                        figureCell(answer, `simulation.points[${index}].airInletF`, point.airInletF,
                                   figureOf("simulation", "airInletF").units));
    const capped = [];
    for (const [name, path, simulation] of designs) {
      const at = simulation.points[index];
      for (const key of HOTTER_DAYS_FIGURES) {
        row.append(figureCell(answer, `${path}.points[${index}].${key}`, at[key], figureOf("simulation", key).units));
      }
      if (at.capped) capped.push(name);
    }
    row.append(element("td", {text: capped.length ? `capped: ${capped.join(", ")}` : ""}));
    table.append(row);
  });
  for (const [name, path, simulation] of designs) {
    const [hottest] = figureTexts(answer, `${path}.hottestAirInletF`, simulation.hottestAirInletF);
    const [margin] = figureTexts(answer, `${path}.marginF`, simulation.marginF);
    hottestAir.append(element("div", {text: simulation.hottestAirInletF === null ?
      `Hottest air for the duty, ${name}: none (even air 100 F, 55.6 K, below the design's does not carry it).` :
      `Hottest air for the duty, ${name}: ${hottest}; its margin over the design's air inlet: ${margin}.`}));
  }
  const xs = days.points.map((p, i) => numberInUnits(answer, `simulation.points[${i}].airInletF`, p.airInletF));
  const lines = designs.map(([name, path, simulation]) => simulation.points.map(
    (p, i) => numberInUnits(answer, `${path}.points[${i}].processOutletF`, p.processOutletF)));
  const target = numberInUnits(answer, "simulation.targetOutletF", days.targetOutletF);
  const units = isMetric() ? "K" : "F";
  const width = 640, height = 360, left = 70, right = 20, top = 30, bottom = 50;
  const span = (values) => {
    const low = Math.min(...values), high = Math.max(...values);
    const pad = Math.max(1, 0.1 * (high - low));
    return [low - pad, high + pad];
  };
  const [xLow, xHigh] = span(xs);
  const [yLow, yHigh] = span(lines.flat().concat([target]));
  const [xOf, yOf] = plotScales([width, height, left, right, top, bottom], [xLow, xHigh], [yLow, yHigh]);
  const svg = newChart(width, height, "hotter days chart", left, `Process outlet (${units}) over the air inlet`);
  svg.append(svgElement("rect", {x: left, y: top, width: width - left - right, height: height - top - bottom,
                                 class: "chart-frame"}));
  for (const y of [yLow, (yLow + yHigh) / 2, yHigh]) {
    svg.append(svgElement("text", {x: left - 6, y: yOf(y) + 4, "text-anchor": "end", class: "chart-label"},
                          formatNumber(y)));
  }
  for (const x of xs) {
    svg.append(svgElement("text", {x: xOf(x), y: height - bottom + 18, "text-anchor": "middle", class: "chart-label"},
                          formatNumber(x)));
  }
  svg.append(svgElement("text", {x: (left + width - right) / 2, y: height - 8, "text-anchor": "middle",
                                 class: "chart-label"}, `Air inlet (${units})`));
  svg.append(svgElement("line", {x1: left, x2: width - right, y1: yOf(target), y2: yOf(target), class: "chart-target"}));
  svg.append(svgElement("text", {x: width - right - 4, y: yOf(target) - 6, "text-anchor": "end", class: "chart-label"},
                        `target ${formatNumber(target)} ${units}`));
  lines.forEach((ys, d) => {
    const style = `outlet design-${d}`;
    const path = xs.map((x, i) => `${i ? "L" : "M"}${xOf(x).toFixed(2)},${yOf(ys[i]).toFixed(2)}`).join("");
    svg.append(svgElement("path", {d: path || "M0,0", class: `chart-line ${style}`}));
    xs.forEach((x, i) => svg.append(svgElement("circle", {cx: xOf(x), cy: yOf(ys[i]), r: 3, class: `chart-dot ${style}`})));
    // The legend, one design a row at the plot's top left.
    const legendY = top + 16 + 16 * d;
    svg.append(svgElement("line", {x1: left + 10, x2: left + 34, y1: legendY - 4, y2: legendY - 4,
                                   class: `chart-line ${style}`}));
    svg.append(svgElement("text", {x: left + 40, y: legendY, class: "chart-label"}, designs[d][0]));
  });
  chart.append(svg);
}

// The module's own figure of a quantity, "SECTION.KEY" (a returned result,
// or a figure of the rating or the check): its value and key path.
function moduleFigure(answer, where) {
  if (!where) return [null, null];
  const at = where.indexOf(".");
  const [section, key] = [where.slice(0, at), where.slice(at + 1)];
  if (section === "results") {
    const pair = answer.parameters.find(([name]) => name === key);
    return [pair ? Number(splitValueText(pair[1])[0]) : null, `results.${key}`];
  }
  return [(answer[section] || {})[key] ?? null, `${section}.${key}`];
}

// A text row of the designs' table: its label, the module's cell and one
// cell per advisory design, each text from `text(design)`.
function textRow(figure, label, moduleText, advisory, text) {
  const row = element("tr", {"data-figure": figure}, element("td", {text: label}),
                      element("td", {className: "binding", text: moduleText}));
  for (const [name] of advisory ? ADVISORY : []) {
    const design = advisory[name];
    row.append(element("td", {className: "binding", text: design ? text(design) : "no design"}));
  }
  return row;
}

// The designs side by side: each figure of an advisory design with the
// module's own beside it, each limit's use (1 at its bound), the limit that
// holds each design, the grid's ends it stands at, then the priced
// quantities that its figures do not already show.
function showDesigns(answer) {
  const table = $("designs");
  table.replaceChildren();
  const advisory = advisoryOf(answer);
  $("advisory-note").textContent = advisory ? "" :
    `Advisory designs: not available${answer.advisoryNote ? ` (${answer.advisoryNote})` : ""}.`;
  const columns = [["module", "The module's design"]].concat(advisory ? ADVISORY : []);
  const head = element("tr", {}, element("th", {text: "Figure"}));
  for (const [, title] of columns) head.append(element("th", {text: title}));
  table.append(head);
  if (answer.result !== 1) return;
  const designs = advisory ? ADVISORY.map(([name]) => [name, advisory[name]]) : [];
  for (const figure of schema.figures.advisory) {
    if (OWN_ROWS.includes(figure.key)) continue;
    const row = element("tr", {"data-figure": `advisory.${figure.key}`}, element("td", {text: figure.label}));
    const [value, path] = moduleFigure(answer, figure.moduleFigure);
    row.append(figureCell(answer, path, value, figure.units));
    for (const [name, design] of designs) {
      row.append(figureCell(answer, `advisory.${name}.${figure.key}`, design ? design[figure.key] : null,
                            figure.units));
    }
    table.append(row);
  }
  const uses = designs.map(([, design]) => design && design[LIMIT_USE]).find((use) => use) || {};
  for (const limit of Object.keys(uses)) {
    table.append(textRow(`${LIMIT_USE}.${limit}`, `Use of the limit: ${limit}`, "—", advisory,
                         (design) => formatNumber((design[LIMIT_USE] || {})[limit] ?? "—")));
  }
  table.append(textRow(BINDING_LIMIT, figureOf("advisory", BINDING_LIMIT).label, MODULE_BINDING, advisory,
                       (design) => String(design[BINDING_LIMIT] ?? "—")));
  table.append(textRow(GRID_EDGES, figureOf("advisory", GRID_EDGES).label, "—", advisory,
                       (design) => (design[GRID_EDGES] || []).join(", ") || "none"));
  const shown = new Set(schema.figures.advisory.map((figure) => figure.key));
  for (const figure of schema.figures.quantities) {
    if (shown.has(figure.key)) continue;
    const row = element("tr", {"data-figure": `quantities.${figure.key}`}, element("td", {text: figure.label}));
    row.append(figureCell(answer, `quantities.${figure.key}`, (answer.quantities || {})[figure.key] ?? null,
                          figure.units));
    for (const [name, design] of designs) {
      const quantities = (design && design.quantities) || {};
      row.append(figureCell(answer, `advisory.${name}.quantities.${figure.key}`, quantities[figure.key] ?? null,
                            figure.units));
    }
    table.append(row);
  }
}

// A figure of the advisory designs' report, at `path` under "advisory.", in
// the project's units system: [value, units].
function advisoryFigure(answer, path, value) {
  const view = figureUnits(answer, `advisory.${path}`);
  if (isMetric() && view && view[1] !== null) return [view[1], view[2]];
  return [value, view ? view[0] : ""];
}

// The area-power frontier: the fan power of each design on it over its bare
// area, joined in ascending area, and the three advisory designs marked and
// named at their own figures (the least-cost design lies off the frontier
// when the fans' and bays' prices outweigh the power saved). Built as
// elements, its texts set as text.
function drawFrontier(answer) {
  const holder = $("frontier-chart");
  const advisory = advisoryOf(answer);
  const frontier = advisory && Array.isArray(advisory.frontier) ? advisory.frontier : [];
  $("frontier-panel").hidden = frontier.length === 0;
  holder.replaceChildren();
  if (!frontier.length) return;
  const pointOf = (path, figures) => [advisoryFigure(answer, `${path}.bareAreaFt2`, figures.bareAreaFt2),
                                      advisoryFigure(answer, `${path}.totalFanPowerHp`, figures.totalFanPowerHp)];
  const points = frontier.map((point, index) => pointOf(`frontier[${index}]`, point));
  const marks = ADVISORY.filter(([name]) => advisory[name])
    .map(([name, title]) => [name, title.replace("Advisory: ", ""), pointOf(name, advisory[name])]);
  const [areaUnits, powerUnits] = [points[0][0][1], points[0][1][1]];
  const every = points.concat(marks.map(([, , point]) => point));
  const padded = (values) => {
    const low = Math.min(...values), high = Math.max(...values), span = high - low || Math.abs(high) || 1;
    return [low - 0.06 * span, high + 0.06 * span];
  };
  const [xLow, xHigh] = padded(every.map(([area]) => area[0]));
  const [yLow, yHigh] = padded(every.map(([, power]) => power[0]));
  const width = 600, height = 380, left = 70, right = 20, top = 34, bottom = 50;
  const [xOf, yOf] = plotScales([width, height, left, right, top, bottom], [xLow, xHigh], [yLow, yHigh]);
  const chart = newChart(width, height, "area-power frontier chart", left,
                         `Area-power frontier: ${counted(frontier.length, "design")}`);
  chart.append(svgElement("rect", {x: left, y: top, width: width - left - right, height: height - top - bottom,
                                   class: "chart-frame"}));
  for (const fraction of [0, 0.5, 1]) {
    const x = xLow + fraction * (xHigh - xLow), y = yLow + fraction * (yHigh - yLow);
    chart.append(svgElement("text", {x: xOf(x), y: height - bottom + 16, "text-anchor": "middle",
                                     class: "chart-label"}, formatNumber(x)));
    chart.append(svgElement("text", {x: left - 6, y: yOf(y) + 4, "text-anchor": "end", class: "chart-label"},
                            formatNumber(y)));
  }
  const middle = (top + height - bottom) / 2;
  chart.append(svgElement("text", {x: (left + width - right) / 2, y: height - 12, "text-anchor": "middle",
                                   class: "chart-label"}, `Bare tube area (${areaUnits})`));
  chart.append(svgElement("text", {x: 14, y: middle, "text-anchor": "middle", transform: `rotate(-90 14 ${middle})`,
                                   class: "chart-label"}, `Fan shaft power (${powerUnits})`));
  const at = ([area, power]) => [xOf(area[0]), yOf(power[0])];
  chart.append(svgElement("path", {class: "chart-line frontier", d: points.map((point, index) => {
    const [x, y] = at(point);
    return `${index ? "L" : "M"}${x.toFixed(2)},${y.toFixed(2)}`;
  }).join("")}));
  for (const point of points) {
    const [x, y] = at(point);
    chart.append(svgElement("circle", {cx: x, cy: y, r: 3, class: "chart-dot frontier"}));
  }
  // The names of designs at one point one above the other.
  const namesAt = new Map();
  for (const [name, title, point] of marks) {
    const [x, y] = at(point);
    const line = namesAt.get(`${x},${y}`) || 0;
    namesAt.set(`${x},${y}`, line + 1);
    const toLeft = x > width / 2;
    chart.append(svgElement("circle", {cx: x, cy: y, r: 7, class: `chart-mark ${name}`, "data-design": name}));
    chart.append(svgElement("text", {x: x + (toLeft ? -10 : 10), y: y - 8 - 15 * line,
                                     "text-anchor": toLeft ? "end" : "start", class: "chart-label"}, title));
  }
  holder.append(chart);
}

function showSketch() {
  const choice = $("sketch-choice").value;
  const sketch = ((lastAnswer || {}).sketches || {})[choice];
  if (sketchUrl) URL.revokeObjectURL(sketchUrl);
  sketchUrl = null;
  if (!sketch || !sketch.svg) {
    $("sketch").hidden = true;
    $("sketch").removeAttribute("src");
    $("sketch-note").textContent = sketch ? `No sketch: ${sketch.why}` : "No sketch.";
    return;
  }
  sketchUrl = URL.createObjectURL(new Blob([sketch.svg], {type: "image/svg+xml"}));
  $("sketch").src = sketchUrl;
  $("sketch").hidden = false;
  $("sketch-note").textContent = "";
}

function showSketchChoices(answer) {
  const select = $("sketch-choice");
  const previous = select.value;
  select.replaceChildren();
  for (const [name, title] of [["module", "The module's design"]].concat(ADVISORY)) {
    const sketch = (answer.sketches || {})[name];
    if (sketch && sketch.svg) select.append(element("option", {value: name, text: title}));
  }
  if ([...select.options].some((option) => option.value === previous)) select.value = previous;
  showSketch();
}

// "1 note", "2 notes".
function counted(count, noun) {
  return `${count} ${noun}${count === 1 ? "" : "s"}`;
}

function showAnswer(answer) {
  lastAnswer = answer;
  clearNotes();
  $("results").hidden = false;
  $("sketch-panel").hidden = false;
  $("sweep").hidden = false;
  $("result-title").textContent = answer.result === 1 ? "Sized" : "Not sized";
  $("result-code").textContent = String(answer.result);
  $("result-code").className = `result-${answer.result}`;
  $("result-text").textContent = answer.result === 1 ? "The module sized a design." :
    "The module sized no design: see its errors.";
  showMessages(answer);
  showModuleResults(answer);
  showCheck(answer);
  showHotterDays(answer);
  showDesigns(answer);
  drawFrontier(answer);
  showSketchChoices(answer);
  showRateChoices(answer);
  if ("rated" in answer) {
    showRated(answer);
  } else {
    lastRated = null;
    $("rate-note").textContent = "";
    for (const id of ["rated-figures", "rated-findings"]) $(id).replaceChildren();
  }
  for (const note of answer.notes || []) showNote(note.keyPath, note.text);
}

// ---------------------------------------------------------------- requests

async function post(path, body) {
  const name = $("case-form").dataset.caseName || "";
  const response = await fetch(`${path}${name ? `?name=${encodeURIComponent(name)}` : ""}`, {
    method: "POST", headers: {"Content-Type": "application/json"}, body: JSON.stringify(body),
  });
  let answer = null;
  try {
    answer = await response.json();
  } catch (broken) {
    throw new Error(`the server answered ${response.status} without JSON`);
  }
  return {ok: response.ok, status: response.status, answer};
}

// The results of an earlier case, taken off the page when the form's case
// could not be sized, so that none is read as this one's.
function clearResults() {
  lastAnswer = null;
  $("results").hidden = true;
  $("sketch-panel").hidden = true;
  $("rate-panel").hidden = true;
  lastRated = null;
  for (const id of ["module-results", "check-figures", "check-findings", "hotter-days", "hotter-days-chart", "designs",
                    "frontier-chart", "messages", "rated-figures", "rated-findings"]) {
    $(id).replaceChildren();
  }
  $("hottest-air").textContent = "";
  if (sketchUrl) URL.revokeObjectURL(sketchUrl);
  sketchUrl = null;
  $("sketch").removeAttribute("src");
  sweepFailed("");
}

// The status of an answer: sized or not, and how many notes the form shows.
function answerStatus(answer) {
  const count = (answer.notes || []).length;
  const notes = count ? `, with ${counted(count, "note")} in the form` : "";
  return answer.result === 1 ? `Sized${notes}.` : `Not sized: the module returned ${answer.result}${notes}; see its errors.`;
}

async function sizeForm() {
  clearNotes();
  const {item, paths} = caseOfForm();
  fieldOf = paths;
  setStatus("Sizing…");
  try {
    const {ok, answer} = await post("/api/size", item);
    if (!ok) {
      clearResults();
      showNote(answer.keyPath, answer.error, true);
      setStatus("The case cannot be sized: see the note in the form.", true);
      return;
    }
    showAnswer(answer);
    setStatus(answerStatus(answer), answer.result !== 1);
  } catch (failure) {
    clearResults();
    setStatus(`Could not size: ${failure.message}`, true);
  }
}

function saveCase() {
  const {item} = caseOfForm();
  const blob = new Blob([JSON.stringify(item, null, 2) + "\n"], {type: "application/json"});
  const link = element("a", {href: URL.createObjectURL(blob), download: $("case-form").dataset.caseName || "cooler.json"});
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function openCase(file) {
  file.text().then((text) => {
    loadCase(JSON.parse(text));
    $("case-form").dataset.caseName = file.name;
    setStatus(`Opened ${file.name}.`);
  }).catch((failure) => setStatus(`Could not open ${file.name}: ${failure.message}`, true));
}

// ---------------------------------------------------------------- sweep

function buildSweepChoices() {
  const select = $("sweep-name");
  for (const criterion of model.criteria) {
    select.append(element("option", {value: `criterion:${criterion.name}`, text: `Air: ${criterion.name}`}));
  }
  for (const parameter of model.parameters) {
    select.append(element("option", {value: parameter.key, text: `Parameter: ${parameter.key}`}));
  }
  for (const property of model.properties) {
    select.append(element("option", {value: `inlet:${property.name}`, text: `Inlet stream: ${property.name}`}));
  }
}

// The sweep's values FROM + i STEP up to TO (a TO reached only up to
// rounding included), each from i, never summed.
function sweepValues(from, to, step) {
  if (![from, to, step].every(Number.isFinite) || step === 0 || (to - from) / step < 0) return null;
  const count = Math.floor((to - from) / step * (1 + 1e-12)) + 1;
  if (count > schema.mostSweepValues) return null;
  return Array.from({length: count}, (_, i) => from + i * step);
}

// A sweep that could not run: why, and no chart of an earlier one.
function sweepFailed(why) {
  $("sweep-chart").replaceChildren();
  $("sweep-note").textContent = why;
}

async function runSweep() {
  const values = sweepValues(Number($("sweep-from").value), Number($("sweep-to").value), Number($("sweep-step").value));
  if (!values) {
    sweepFailed(`Give a From, a To and a Step (not 0) toward To, at most ${schema.mostSweepValues} values.`);
    return;
  }
  let name = $("sweep-name").value;
  if (name.startsWith("inlet:")) name = `stream:${form.streams[INLET].name.value}/${name.slice(6)}`;
  const units = $("sweep-units").value.trim();
  if (units) name += `[${units}]`;
  $("sweep-note").textContent = "Sizing the sweep…";
  try {
    const {ok, answer} = await post("/api/vary", {case: caseOfForm().item, name, values});
    if (!ok) {
      sweepFailed(answer.keyPath ? `${answer.keyPath}: ${answer.error}` : answer.error);
      return;
    }
    $("sweep-note").textContent = `${answer.values.length} values of ${answer.name}.`;
    drawSweep(answer);
  } catch (failure) {
    sweepFailed(`Could not sweep: ${failure.message}`);
  }
}

const SVG = "http://www.w3.org/2000/svg";

function svgElement(tag, attributes = {}, text = null) {
  const node = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, String(value));
  if (text !== null) node.textContent = text;
  return node;
}

// A chart's svg, `label` its accessible name, with its title at the plot's left.
function newChart(width, height, label, left, title) {
  const svg = svgElement("svg", {viewBox: `0 0 ${width} ${height}`, role: "img", "aria-label": label});
  svg.append(svgElement("text", {x: left, y: 18, class: "chart-title"}, title));
  return svg;
}

// The x and the y of a plot's frame (its svg's size and margins) at a value
// of each axis, the axes' ends at the frame's edges.
function plotScales([width, height, left, right, top, bottom], [xLow, xHigh], [yLow, yHigh]) {
  return [(x) => left + (x - xLow) / (xHigh - xLow) * (width - left - right),
          (y) => height - bottom - (y - yLow) / (yHigh - yLow) * (height - top - bottom)];
}

// Three charts over one axis of the varied value: bays, bare tube area and
// the check's capacity ratio; a value that sized nothing is a gap, marked by
// a dotted line.
function drawSweep(answer) {
  // The area in the project's units system: a metric project's in the SI
  // units of the results' views (m2), an English one's in ft2.
  const area = "CpBareTubeAreaFirstService";
  const viewed = answer.outcomes.map((o) => figureUnits(o, `results.${area}`)).find((view) => view && view[2]);
  const areaUnits = isMetric() ? (viewed ? viewed[2] : "m2") : "ft2";
  const series = [
    ["bays", "Bays", (o) => numberOfResult(o, "CpNumberBays")],
    ["area", `Bare tube area (${areaUnits}, as returned)`, (o) => resultInUnits(o, area)],
    ["ratio", "Check capacity ratio", (o) => (o.check ? o.check.capacityRatio : null)],
  ];
  const width = 1000, panel = 170, left = 80, right = 20, top = 30, gap = 40;
  const height = top + series.length * (panel + gap) + 20;
  const chart = newChart(width, height, "sweep chart", left, `Sweep of ${answer.name}`);
  const xs = answer.values;
  const xMin = Math.min(...xs), xMax = Math.max(...xs);
  const xOf = (x) => left + (xMax === xMin ? 0.5 : (x - xMin) / (xMax - xMin)) * (width - left - right);
  series.forEach(([className, label, read], index) => {
    const y0 = top + index * (panel + gap) + 14;
    const ys = answer.outcomes.map((outcome) => (outcome.result === 1 ? read(outcome) : null));
    const known = ys.filter((y) => y !== null && Number.isFinite(y));
    const yMin = known.length ? Math.min(...known) : 0, yMax = known.length ? Math.max(...known) : 1;
    const span = yMax - yMin || Math.abs(yMax) || 1;
    const low = yMin - 0.05 * span, high = yMax + 0.05 * span;
    const yOf = (y) => y0 + panel - (y - low) / (high - low) * panel;
    chart.append(svgElement("text", {x: left, y: y0 - 4, class: "chart-label"}, label));
    chart.append(svgElement("rect", {x: left, y: y0, width: width - left - right, height: panel, class: "chart-frame"}));
    for (const tick of [low, (low + high) / 2, high]) {
      chart.append(svgElement("line", {x1: left, x2: width - right, y1: yOf(tick), y2: yOf(tick), class: "chart-grid"}));
      const at = {x: left - 6, y: yOf(tick) + 4, "text-anchor": "end", class: "chart-label"};
      chart.append(svgElement("text", at, formatNumber(tick)));
    }
    let path = "";
    ys.forEach((y, i) => {
      if (y === null || !Number.isFinite(y)) {
        chart.append(svgElement("line", {x1: xOf(xs[i]), x2: xOf(xs[i]), y1: y0, y2: y0 + panel, class: "chart-gap"}));
        path += " ";
        return;
      }
      path += `${path === "" || path.endsWith(" ") ? "M" : "L"}${xOf(xs[i]).toFixed(2)},${yOf(y).toFixed(2)}`;
      chart.append(svgElement("circle", {cx: xOf(xs[i]), cy: yOf(y), r: 3, class: `chart-dot ${className}`}));
    });
    chart.append(svgElement("path", {d: path.trim() || "M0,0", class: `chart-line ${className}`}));
  });
  const axisY = top + series.length * (panel + gap) - gap + 30;
  for (const x of [xMin, (xMin + xMax) / 2, xMax]) {
    chart.append(svgElement("text", {x: xOf(x), y: axisY, "text-anchor": "middle", class: "chart-label"}, formatNumber(x)));
  }
  $("sweep-chart").replaceChildren(chart);
}

function numberOfResult(outcome, key) {
  const pair = outcome.parameters.find(([name]) => name === key);
  const value = pair ? Number(splitValueText(pair[1])[0]) : NaN;
  return Number.isFinite(value) ? value : null;
}

// A returned result's number in the project's units system: its SI view for
// a metric project, the returned number otherwise.
function resultInUnits(outcome, key) {
  const value = numberOfResult(outcome, key);
  return value === null ? null : numberInUnits(outcome, `results.${key}`, value);
}

// ---------------------------------------------------------------- rating a given cooler

// The designs the panel may be prefilled from: the module's and each advisory one shown.
function showRateChoices(answer) {
  $("rate-panel").hidden = answer.result !== 1;
  const select = $("rate-from");
  const previous = select.value;
  select.replaceChildren(element("option", {value: "module", text: "The module's design"}));
  const advisory = advisoryOf(answer) || {};
  for (const [name, title] of ADVISORY) {
    if (advisory[name]) select.append(element("option", {value: name, text: title}));
  }
  if ([...select.options].some((option) => option.value === previous)) select.value = previous;
  if (answer.result === 1) prefillRate();
}

// A number for a field: to 6 significant digits.
function fieldNumber(value) {
  return String(Number(value.toPrecision(6)));
}

function prefillRate() {
  if (!lastAnswer) return;
  const choice = $("rate-from").value;
  for (const [key, figureKey, units] of RATE_FIELDS) {
    const [value, path] = choice === "module" ?
      moduleFigure(lastAnswer, figureOf("advisory", figureKey).moduleFigure) :
      [((lastAnswer.advisory || {})[choice] || {})[figureKey] ?? null, `advisory.${choice}.${figureKey}`];
    const shown = units ? numberInUnits(lastAnswer, path, value) : value;
    $(`rate-${key}`).value = typeof shown === "number" && Number.isFinite(shown) ? fieldNumber(shown) : "";
  }
  showRateUnits();
}

function showRateUnits() {
  for (const span of document.querySelectorAll(".rate-length-units")) span.textContent = isMetric() ? "m" : "ft";
  $("rate-velocity-units").textContent = isMetric() ? "m/s" : "ft/min";
}

// The panel's lengths and velocity, given in one units system, in the other.
function convertRateFields(toMetric) {
  for (const [key, , units] of RATE_FIELDS) {
    const field = $(`rate-${key}`);
    const value = Number(field.value);
    if (!units || field.value.trim() === "" || !Number.isFinite(value)) continue;
    field.value = fieldNumber(toMetric ? value * RATE_SI_FACTOR[units] : value / RATE_SI_FACTOR[units]);
  }
  showRateUnits();
}

// The case's "rate" object of the panel's fields, in the page's units system.
function rateOfPanel() {
  const rate = {};
  for (const [key, , units, siUnits] of RATE_FIELDS) {
    const text = $(`rate-${key}`).value.trim();
    if (text === "" && key === "fansPerBay") continue;
    const number = Number(text);
    const value = text !== "" && Number.isFinite(number) ? number : text;
    rate[key] = units ? {value, units: isMetric() ? siUnits : units} : value;
  }
  return rate;
}

function showRated(answer) {
  lastRated = answer;
  const table = $("rated-figures");
  const findings = $("rated-findings");
  table.replaceChildren();
  findings.replaceChildren();
  const rated = answer.rated;
  $("rate-note").className = "";
  $("rate-note").textContent = rated ? "" : answer.ratedNote || "No cooler was rated.";
  if (!rated) return;
  table.append(element("tr", {}, element("th", {text: "Figure"}), element("th", {text: "Rated"}),
                       element("th", {text: "Beside"})));
  for (const figure of schema.figures.rated) {
    table.append(figureRow(answer, figure.key, figure, `rated.${figure.key}`, rated[figure.key]));
  }
  // Then the check's key figures that the rated cooler's own do not show.
  const own = new Set(schema.figures.rated.map((figure) => figure.key));
  for (const key of CHECK_FIGURES.filter((key) => !own.has(key))) {
    const figure = figureOf("check", key);
    table.append(figureRow(answer, `check.${key}`, figure, `rated.check.${key}`, rated.check[key]));
  }
  for (const [limit, use] of Object.entries(rated.limitUse || {})) {
    table.append(element("tr", {"data-limit": limit}, element("td", {text: `Use of the ${limit} limit`}),
                         element("td", {className: "number", text: use === null ? "—" : formatNumber(use)}),
                         element("td", {className: "beside", text: limit === rated.bindingLimit ? "holds it" : ""})));
  }
  showFindings(findings, rated.check.findings);
  // The same case sized again, with the rated cooler's hotter days beside
  // the designs'.
  showHotterDays(answer);
}

async function rateCooler() {
  const {item} = caseOfForm();
  item.rate = rateOfPanel();
  $("rate-note").className = "";
  $("rate-note").textContent = "Rating…";
  try {
    const {ok, answer} = await post("/api/size", item);
    if (!ok) {
      $("rate-note").className = "error";
      $("rate-note").textContent = answer.error;
      return;
    }
    showRated(answer);
  } catch (failure) {
    $("rate-note").className = "error";
    $("rate-note").textContent = `Could not rate: ${failure.message}`;
  }
}

// ---------------------------------------------------------------- start

async function start() {
  try {
    [model, schema] = await Promise.all(["/api/form", "/api/schema"].map(
      (path) => fetch(path).then((response) => response.json())));
  } catch (failure) {
    setStatus(`Could not read the form's model: ${failure.message}`, true);
    return;
  }
  buildForm();
  $("load-example").addEventListener("click", () => {
    loadCase(model.example);
    $("case-form").dataset.caseName = "naphtha-cooler.json";
    setStatus("Loaded the example, a naphtha cooler.");
  });
  $("open-case").addEventListener("change", (event) => {
    if (event.target.files.length) openCase(event.target.files[0]);
    event.target.value = "";
  });
  $("save-case").addEventListener("click", saveCase);
  $("size").addEventListener("click", sizeForm);
  $("add-parameter").addEventListener("click", () => addOtherParameter());
  $("sketch-choice").addEventListener("change", showSketch);
  $("sweep-run").addEventListener("click", runSweep);
  $("rate-from").addEventListener("change", prefillRate);
  $("rate-run").addEventListener("click", rateCooler);
  for (const id of ["units-english", "units-metric"]) {
    $(id).addEventListener("change", () => {
      showUnitsHints();
      const rated = lastRated;
      const fields = RATE_FIELDS.map(([key]) => $(`rate-${key}`).value);
      if (lastAnswer) showAnswer(lastAnswer);
      // The cooler typed into the panel stays, in the other units; its rating too.
      RATE_FIELDS.forEach(([key], at) => { $(`rate-${key}`).value = fields[at]; });
      convertRateFields(isMetric());
      if (rated) showRated(rated);
    });
  }
  document.body.dataset.ready = "true";
}

document.addEventListener("DOMContentLoaded", start);
