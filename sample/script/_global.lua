-- Lets every label of a script be a plain function that can wait. The program runs this file before any other.
--
--     local labels = script("chapter1")
--
--     function labels.top()
--         yield()
--         call("common", "fade_out")
--         jump("morning")
--     end
--
-- A label that reaches its end returns to the one that called it.

-- The labels under way, the innermost last. Each is {script, label, thread}.
local running = {}
-- After a label has returned, the program enters its caller's label again. That one is to go on, not to start over.
local returning = false

-- The innermost run of this label. Those above it have been ended by the program, and are dropped.
local function unwind_to(name, label)
    for index = #running, 1, -1 do
        if running[index].script == name and running[index].label == label then
            for above = #running, index + 1, -1 do
                running[above] = nil
            end
            return running[index]
        end
    end
end

local function enter(name, label, body)
    local goes_on = returning and unwind_to(name, label)
    returning = false
    if not body then
        error(("script %q has no label %q"):format(name, label), 0)
    end
    if not goes_on then
        running[#running + 1] = {script = name, label = label, thread = coroutine.create(body)}
    end
end

local function step(name, label)
    returning = false
    local run = assert(unwind_to(name, label), "the label has not been entered")
    local ok, code, next_script, next_label = coroutine_resume(run.thread)
    if not ok then
        error(code, 0)
    end
    if coroutine.status(run.thread) == "dead" then
        code = "r"
    end
    if code and code ~= "c" then
        unwind_to(name, label)
        running[#running] = nil
        returning = code == "r"
    end
    return code, next_script, next_label
end

-- Declares the script of this file name, and gives the table that its labels go into.
function script(name)
    local labels = {}
    local prefix = "_" .. name:gsub("[^%w_]", "_")
    _G[prefix .. "_exist_"] = function(label) return labels[label] ~= nil end
    _G[prefix .. "_jump_"] = function(label) enter(name, label, labels[label]) end
    _G[prefix .. "_loop_"] = function(label) return step(name, label) end
    return labels
end

-- Goes on when the scene next runs the script: in the next frame, unless it is waiting for something.
function yield()
    coroutine.yield()
end

-- Leaves this label for another of the same script.
function jump(label)
    coroutine.yield("j", nil, label)
end

-- Leaves this script for another.
function exec(name, label)
    coroutine.yield("e", name, label or "top")
end

-- Runs another label, and goes on here when that has returned.
function call(name, label)
    coroutine.yield("c", name, label or "top")
end

-- The program calls this for every new Lua state, and init for the first one alone.
function reload()
end

function init()
end

-- The script variables have been emptied: for a new game if `full`.
function initialized(full)
end

-- A game has been loaded, and its label is about to run.
function load_init()
end
