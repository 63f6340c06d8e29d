#!/usr/bin/env node
// Splits every Japanese text the game can show into phrases with BudouX's
// Japanese model and writes them to res/phrases.plist, where the labels find
// the places a long line may break. MeCab's words (Debian's mecab with its
// IPA dictionary) keep a break from falling inside a word where BudouX's model
// misjudges one ("肉おに|ぎり", "打ち上が|ろう").
//   node tools/phrases/make_phrases.js [--check]
// The texts: the string literals of Classes/ and host/desktop/ (the game and the
// host's cards) and the strings of every property list under res/, each one that
// holds a character written without spaces (kana, kanji, full-width forms).
// A text with printf fields (%d, %s, %.1f) is split as a template: each field is
// stood in for by a sample while BudouX reads it, and the phrases keep the field.
// With --check nothing is written; the exit code is 1 when the file is stale.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const budoux = require('budoux');

const root = path.resolve(__dirname, '..', '..');
const output = path.join(root, 'res', 'phrases.plist');
const codeFolders = ['Classes', 'host/desktop'];

// The same ranges as the engine's line breaker breaks by character.
function breaksByCharacter(cp) {
  return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xff00 && cp <= 0xffef) ||
         (cp >= 0x20000 && cp <= 0x3ffff);
}

function needsPhrases(text) {
  for (const ch of text) {
    if (breaksByCharacter(ch.codePointAt(0))) return true;
  }
  return false;
}

// ---- C++ string literals (as tests/assets/SourceScan.cpp reads them) -----------

function isIdent(c) { return /[A-Za-z0-9_]/.test(c); }

function scanLiterals(src) {
  const found = [];
  let i = 0;
  const at = (k) => (k < src.length ? src[k] : '\0');
  const skipTo = (end) => {
    const e = src.indexOf(end, i);
    i = e < 0 ? src.length : e + end.length;
  };
  const atLineStart = () => {
    for (let k = i - 1; k >= 0; --k) {
      if (src[k] === '\n') return true;
      if (src[k] !== ' ' && src[k] !== '\t') return false;
    }
    return true;
  };
  const prefixWord = () => {
    let k = i;
    while (k > 0 && isIdent(src[k - 1])) --k;
    return src.slice(k, i);
  };
  const digits = (base, maxCount) => {
    let v = 0;
    for (let n = 0; n < maxCount && i < src.length; ++n) {
      const d = parseInt(src[i], 16);
      if (Number.isNaN(d) || d >= base) break;
      v = v * base + d;
      ++i;
    }
    return v;
  };
  // Bytes of the literal, so that \x and octal escapes come out as the compiler's bytes.
  const escapedBody = () => {
    const bytes = [];
    const push = (s) => bytes.push(...Buffer.from(s, 'utf8'));
    while (i < src.length && src[i] !== '"' && src[i] !== '\n') {
      if (src[i] !== '\\') {
        const cp = src.codePointAt(i);
        const ch = String.fromCodePoint(cp);
        push(ch);
        i += ch.length;
        continue;
      }
      ++i;
      const e = at(i);
      const simple = 'ntrabfv\\"\'?';
      const value = '\n\t\r\x07\b\f\v\\"\'?';
      if (e === 'x') {
        ++i;
        bytes.push(digits(16, 8) & 0xff);
      } else if (e === 'u' || e === 'U') {
        ++i;
        push(String.fromCodePoint(digits(16, e === 'u' ? 4 : 8)));
      } else if (e >= '0' && e <= '7') {
        bytes.push(digits(8, 3) & 0xff);
      } else if (simple.includes(e)) {
        push(value[simple.indexOf(e)]);
        ++i;
      } else {
        push(e);
        ++i;
      }
    }
    ++i;  // the closing quote
    return Buffer.from(bytes).toString('utf8');
  };
  const rawBody = () => {
    const open = src.indexOf('(', i);
    if (open < 0) {
      i = src.length;
      return '';
    }
    const close = ')' + src.slice(i, open) + '"';
    i = open + 1;
    let end = src.indexOf(close, i);
    if (end < 0) end = src.length;
    const body = src.slice(i, end);
    i = end + close.length;
    return body;
  };
  while (i < src.length) {
    const c = src[i];
    if (c === '/' && at(i + 1) === '/') { skipTo('\n'); continue; }
    if (c === '/' && at(i + 1) === '*') { skipTo('*/'); continue; }
    if (c === '#' && atLineStart() && /^#[ \t]*include/.test(src.slice(i, i + 40))) { skipTo('\n'); continue; }
    if (c === '"') {
      const raw = ['R', 'u8R', 'uR', 'UR', 'LR'].includes(prefixWord());
      ++i;
      found.push(raw ? rawBody() : escapedBody());
      continue;
    }
    if (c === "'") {
      let k = i;
      while (k > 0 && isIdent(src[k - 1])) --k;
      if (k < i && /[0-9]/.test(src[k])) { ++i; continue; }  // a digit separator: 1'000
      ++i;
      while (i < src.length && src[i] !== "'" && src[i] !== '\n') i += src[i] === '\\' ? 2 : 1;
      ++i;
      continue;
    }
    ++i;
  }
  return found;
}

// ---- property lists -------------------------------------------------------------

function xmlText(s) {
  return s.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|amp|lt|gt|quot|apos);/g, (m, e) => {
    if (e[0] === '#') return String.fromCodePoint(e[1] === 'x' ? parseInt(e.slice(2), 16) : parseInt(e.slice(1), 10));
    return { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" }[e];
  });
}

function plistStrings(xml) {
  const out = [];
  const body = xml.replace(/<!--[\s\S]*?-->/g, '');
  for (const m of body.matchAll(/<string>([\s\S]*?)<\/string>/g)) out.push(xmlText(m[1]));
  return out;
}

function filesUnder(dir, ext) {
  const out = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...filesUnder(full, ext));
    else if (entry.name.endsWith(ext)) out.push(full);
  }
  return out.sort();
}

function gameTexts() {
  const texts = new Set();
  for (const folder of codeFolders) {
    const dir = path.join(root, folder);
    for (const name of fs.readdirSync(dir).sort()) {
      if (!/\.(cpp|h)$/.test(name)) continue;
      for (const t of scanLiterals(fs.readFileSync(path.join(dir, name), 'utf8'))) texts.add(t);
    }
  }
  for (const file of filesUnder(path.join(root, 'res'), '.plist')) {
    if (path.resolve(file) === output) continue;
    for (const t of plistStrings(fs.readFileSync(file, 'utf8'))) texts.add(t);
  }
  return [...texts].filter(needsPhrases).sort(compareCodePoints);
}

function compareCodePoints(a, b) {
  const x = [...a], y = [...b];
  for (let k = 0; k < Math.min(x.length, y.length); ++k) {
    const d = x[k].codePointAt(0) - y[k].codePointAt(0);
    if (d) return d;
  }
  return x.length - y.length;
}

// ---- splitting ------------------------------------------------------------------

// A printf conversion, as Classes/PhraseBook.cpp reads one; "%%" is a literal percent.
const fieldPattern = /%[-+ #0]*[0-9]*(?:\.[0-9]+)?(?:hh|h|ll|l|z)?[diouxXfFeEgGcs%]/y;

// The template cut into literal text and fields.
function tokens(text) {
  const out = [];
  let literal = '';
  for (let i = 0; i < text.length;) {
    fieldPattern.lastIndex = i;
    const m = text[i] === '%' ? fieldPattern.exec(text) : null;
    if (m && m[0] !== '%%') {
      if (literal) out.push({ literal });
      literal = '';
      out.push({ field: m[0] });
      i += m[0].length;
    } else if (m) {
      literal += '%%';
      i += 2;
    } else {
      literal += text[i++];
    }
  }
  if (literal) out.push({ literal });
  return out;
}

// What BudouX reads in place of a field.
function sample(field) {
  const conversion = field[field.length - 1];
  if (conversion === 's') return '何か';
  if (conversion === 'c') return 'x';
  if ('fFeEgG'.includes(conversion)) return /\.0[a-zA-Z]$/.test(field) ? '3' : '1.5';
  return '12';
}

const parser = budoux.loadDefaultJapaneseParser();

// BudouX's score for a break before read[i], as its parser reckons it: a phrase
// begins where the score is above 0.
function score(read, i) {
  const features = [
    ['UW1', i - 3, i - 2], ['UW2', i - 2, i - 1], ['UW3', i - 1, i], ['UW4', i, i + 1], ['UW5', i + 1, i + 2],
    ['UW6', i + 2, i + 3], ['BW1', i - 2, i], ['BW2', i - 1, i + 1], ['BW3', i, i + 2], ['TW1', i - 3, i],
    ['TW2', i - 2, i + 1], ['TW3', i - 1, i + 2], ['TW4', i, i + 3],
  ];
  let total = parser.baseScore;
  for (const [name, from, to] of features) total += parser.model.get(name)?.get(read.substring(from, to)) || 0;
  return total;
}

// A phrase longer than this (UTF-16 units) gets cuts: the places inside it that
// BudouX scores best, used only when the phrase is too long for a line.
const longPhrase = 6;

// Cuts inside read[from, to): the best-scored place that leaves two units or more
// on each side and may be a break (a word's edge), then the same for each side
// still too long.
function cutsInside(read, from, to, mayBreak, out) {
  if (to - from <= longPhrase) return;
  let best = -1;
  for (let i = from + 2; i <= to - 2; ++i) {
    if (mayBreak[i] && (best < 0 || score(read, i) > score(read, best))) best = i;
  }
  if (best < 0) return;
  out.push(best);
  cutsInside(read, from, best, mayBreak, out);
  cutsInside(read, best, to, mayBreak, out);
}

// What BudouX reads for one line of a template (each field stood in for by its
// sample) and, for each of its UTF-16 units, where in the template it came from:
// a break may fall before a literal unit or at a field's edges (-1 inside one).
function readLine(line) {
  let read = '';
  const breakable = [];
  let pos = 0;
  for (const t of tokens(line)) {
    if (t.literal !== undefined) {
      const shown = t.literal.replace(/%%/g, '%');
      let k = 0;
      for (let u = 0; u < shown.length; ++u) {
        breakable.push(pos + k);
        k += t.literal.startsWith('%%', k) ? 2 : 1;
      }
      read += shown;
      pos += t.literal.length;
    } else {
      const s = sample(t.field);
      for (let u = 0; u < s.length; ++u) breakable.push(u === 0 ? pos : -1);
      read += s;
      pos += t.field.length;
    }
  }
  breakable.push(pos);
  return { read, breakable };
}

// MeCab's word edges of each text (UTF-16 positions where a word begins or ends,
// and on either side of white space): one run of mecab for all of them, each
// text on a line of its own, its words read back from the surfaces it prints.
function wordEdges(reads) {
  const run = childProcess.spawnSync('mecab', [], { input: reads.join('\n') + '\n', encoding: 'utf8',
                                                      maxBuffer: 64 << 20 });
  if (run.error || run.status !== 0) {
    throw new Error(`mecab did not run (${run.error ? run.error.message : run.stderr}); ` +
                    'Debian: apt-get install mecab mecab-ipadic-utf8');
  }
  const sentences = run.stdout.split('EOS\n');
  return reads.map((read, n) => {
    const edges = new Set([0, read.length]);
    let at = 0;
    // White space MeCab leaves out of its words (it keeps the full-width space as one).
    const skipSpace = (surface) => {
      while (at < read.length && !(surface && read.startsWith(surface, at)) && /\s/.test(read[at])) {
        edges.add(at);
        edges.add(++at);
      }
    };
    for (const row of (sentences[n] || '').split('\n')) {
      if (!row) continue;
      const surface = row.split('\t')[0];
      skipSpace(surface);
      if (!read.startsWith(surface, at)) throw new Error(`mecab's words do not make ${JSON.stringify(read)}`);
      edges.add(at);
      at += surface.length;
      edges.add(at);
    }
    skipSpace(null);
    if (at !== read.length) throw new Error(`mecab's words do not make ${JSON.stringify(read)}`);
    return edges;
  });
}

// Phrases of one line (no "\n"), in the template's own writing: each a string,
// or the array of its pieces at its cuts; together they make the line, and a
// field never splits. A break of BudouX's inside one of MeCab's words is dropped.
function splitLine(line, { read, breakable }, words) {
  if (!line) return [];
  const mayBreak = breakable.map((p, i) => p > 0 && words.has(i));
  const chunks = parser.parse(read);
  if (chunks.join('') !== read) throw new Error(`BudouX changed the text: ${JSON.stringify(read)}`);
  // Join the chunks whose break was dropped.
  const spans = [];
  let from = 0;
  for (const chunk of chunks) {
    const to = from + chunk.length;
    if (spans.length && !mayBreak[from]) spans[spans.length - 1][1] = to;
    else spans.push([from, to]);
    from = to;
  }
  const phrases = [];
  for (const [a, b] of spans) {
    const cuts = [];
    cutsInside(read, a, b, mayBreak, cuts);
    const at = [a, ...cuts.sort((x, y) => x - y), b].map((i) => (i === read.length ? line.length : breakable[i]));
    const pieces = [];
    for (let k = 0; k + 1 < at.length; ++k) pieces.push(line.slice(at[k], at[k + 1]));
    phrases.push(pieces.length === 1 ? pieces[0] : pieces);
  }
  return phrases;
}

function joined(phrases) {
  return phrases.map((p) => (Array.isArray(p) ? p.join('') : p)).join('');
}

// Each text's phrases: each line's, the "\n" kept at the end of the phrase before it.
function splitAll(texts) {
  const lines = texts.map((text) => text.split('\n').map((line) => ({ line, ...readLine(line) })));
  const flat = lines.flat();
  const words = wordEdges(flat.map((l) => l.read));
  let n = 0;
  return texts.map((text, t) => {
    const phrases = [];
    const endWith = (list, tail) => {
      const last = list[list.length - 1];
      if (Array.isArray(last)) last[last.length - 1] += tail;
      else list[list.length - 1] = last + tail;
    };
    lines[t].forEach((l, k) => {
      const own = splitLine(l.line, l, words[n++]);
      if (k < lines[t].length - 1) {
        if (own.length) endWith(own, '\n');
        else if (phrases.length) endWith(phrases, '\n');
        else own.push('\n');
      }
      phrases.push(...own);
    });
    if (joined(phrases) !== text) throw new Error(`phrases do not make the text: ${JSON.stringify(text)}`);
    return phrases;
  });
}

// ---- the file -------------------------------------------------------------------

function xmlEscape(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function plist(entries) {
  const lines = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<!DOCTYPE plist>',
    '<!-- Made by tools/phrases/make_phrases.js (scripts/phrases) from the game\'s texts: do not edit.',
    '     One array per text, its phrases in order: a long line breaks between them. A phrase',
    '     written as an array of pieces may also be cut between those when it is too long for a line. -->',
    '<plist version="1.0">',
    '<array>',
  ];
  for (const phrases of entries) {
    lines.push('\t<array>');
    for (const p of phrases) {
      if (!Array.isArray(p)) {
        lines.push(`\t\t<string>${xmlEscape(p)}</string>`);
        continue;
      }
      lines.push('\t\t<array>');
      for (const piece of p) lines.push(`\t\t\t<string>${xmlEscape(piece)}</string>`);
      lines.push('\t\t</array>');
    }
    lines.push('\t</array>');
  }
  lines.push('</array>', '</plist>', '');
  return lines.join('\n');
}

function main() {
  const check = process.argv.includes('--check');
  const texts = gameTexts();
  const content = plist(splitAll(texts));
  const current = fs.existsSync(output) ? fs.readFileSync(output, 'utf8') : '';
  if (check) {
    if (current === content) return 0;
    console.error(`phrases: ${path.relative(root, output)} is out of date; run scripts/phrases`);
    return 1;
  }
  if (current !== content) fs.writeFileSync(output, content);
  console.log(`phrases: ${texts.length} texts -> ${path.relative(root, output)}`);
  return 0;
}

process.exitCode = main();
