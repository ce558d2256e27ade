-- Picks this language out of a pair of texts.
function tr(english, japanese)
    return japanese
end
