// The page's copy of content/: JSON without the blanks between its tokens (strings kept as they are,
// so every value reads the same), and without the notes for the people who write levels (.md). Only
// changed files are written, so an unchanged content/ packs nothing again.
//   node pack_content.mjs SOURCE_DIR OUT_DIR
import { isDeepStrictEqual } from "node:util";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";

const [source, out] = process.argv.slice(2);
if (!source || !out) {
  console.error("pack_content: SOURCE_DIR OUT_DIR");
  process.exit(2);
}

function squeezeJson(text) {
  let result = "", inString = false, escaped = false;
  for (const ch of text) {
    if (inString) {
      result += ch;
      if (escaped) escaped = false;
      else if (ch === "\\") escaped = true;
      else if (ch === "\"") inString = false;
    } else if (ch !== " " && ch !== "\t" && ch !== "\n" && ch !== "\r") {
      result += ch;
      if (ch === "\"") inString = true;
    }
  }
  return result;
}

const kept = new Set();
function pack(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const from = path.join(dir, entry.name);
    const rel = path.relative(source, from);
    if (entry.isDirectory()) {
      pack(from);
      continue;
    }
    if (entry.name.endsWith(".md")) continue;
    let bytes = readFileSync(from);
    if (entry.name.endsWith(".json")) {
      const text = bytes.toString("utf8"), squeezed = squeezeJson(text);
      // The game must read the same values from either: a file that is not plain JSON stops the build.
      if (!isDeepStrictEqual(JSON.parse(squeezed), JSON.parse(text))) {
        console.error(`pack_content: ${rel} does not read the same without its blanks`);
        process.exit(1);
      }
      bytes = Buffer.from(squeezed, "utf8");
    }
    const to = path.join(out, rel);
    kept.add(to);
    if (existsSync(to) && readFileSync(to).equals(bytes)) continue;
    mkdirSync(path.dirname(to), { recursive: true });
    writeFileSync(to, bytes);
  }
}

// Files gone from content/ go from the copy too.
function prune(dir) {
  if (!existsSync(dir)) return;
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      prune(p);
      if (readdirSync(p).length === 0) rmSync(p, { recursive: true });
    } else if (!kept.has(p)) {
      rmSync(p);
    }
  }
}

if (!statSync(source).isDirectory()) {
  console.error(`pack_content: ${source} is not a folder`);
  process.exit(1);
}
pack(source);
prune(out);
