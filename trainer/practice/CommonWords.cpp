/*
 * Holds the fixed word pool from which AppendCommonWords builds a words test. That function draws
 * an index below the array's size, draws again while the index equals the previous one, and
 * appends the entry unchanged with a blank after it. GeneratePracticeText sets the number of words
 * with GroupCount, so 25 wpm at spacing 0 gives 4 * (300 / 12) = 100 of them. The table is
 * constant and its views point at string literals, so nothing here is allocated or freed.
 */
#include "CommonWords.h"

// Common English words, most frequent first, as public frequency lists of written English give
// them; upper case, letters only. Data, not code: the generator picks words at random.

namespace practice {

// The size is written here and in the header, and both must change together. Surplus entries do
// not compile, but missing ones do: the tail is then filled with empty views, and drawing one adds
// just a blank to the test. Keep entries in capitals, because they are appended without case
// conversion and CodeFor returns no code above 'Z' (90); an 'a' (97) would be keyed as a bare gap.
// Repeats are avoided by index, not by spelling, so a word listed twice could follow itself. At
// least two entries are needed, or the redraw loop would never end.
const std::array<std::string_view, 378> CommonWords = {
    "THE", "BE", "TO", "OF", "AND", "A", "IN", "THAT", "HAVE", "I", "IT", "FOR", "NOT", "ON", "WITH", "HE",
    "AS", "YOU", "DO", "AT", "THIS", "BUT", "HIS", "BY", "FROM", "THEY", "WE", "SAY", "HER", "SHE", "OR", "AN",
    "WILL", "MY", "ONE", "ALL", "WOULD", "THERE", "THEIR", "WHAT", "SO", "UP", "OUT", "IF", "ABOUT", "WHO",
    "GET", "WHICH", "GO", "ME", "WHEN", "MAKE", "CAN", "LIKE", "TIME", "NO", "JUST", "HIM", "KNOW", "TAKE",
    "PEOPLE", "INTO", "YEAR", "YOUR", "GOOD", "SOME", "COULD", "THEM", "SEE", "OTHER", "THAN", "THEN", "NOW",
    "LOOK", "ONLY", "COME", "ITS", "OVER", "THINK", "ALSO", "BACK", "AFTER", "USE", "TWO", "HOW", "OUR",
    "WORK", "FIRST", "WELL", "WAY", "EVEN", "NEW", "WANT", "BECAUSE", "ANY", "THESE", "GIVE", "DAY", "MOST",
    "US", "IS", "WAS", "ARE", "WERE", "BEEN", "HAS", "HAD", "DID", "SAID", "MADE", "WENT", "GOT", "GREAT",
    "WHERE", "THROUGH", "LONG", "LITTLE", "VERY", "BEFORE", "SAME", "RIGHT", "TOO", "MEAN", "OLD", "TELL",
    "BOY", "FOLLOW", "CAME", "SHOW", "AROUND", "FORM", "THREE", "SMALL", "SET", "PUT", "END", "DOES",
    "ANOTHER", "LARGE", "MUST", "BIG", "SUCH", "TURN", "HERE", "WHY", "ASK", "MEN", "READ", "NEED", "LAND",
    "DIFFERENT", "HOME", "MOVE", "TRY", "KIND", "HAND", "PICTURE", "AGAIN", "CHANGE", "OFF", "PLAY", "SPELL",
    "AIR", "AWAY", "ANIMAL", "HOUSE", "POINT", "PAGE", "LETTER", "MOTHER", "ANSWER", "FOUND", "STUDY", "STILL",
    "LEARN", "SHOULD", "WORLD", "HIGH", "EVERY", "NEAR", "ADD", "FOOD", "BETWEEN", "OWN", "BELOW", "COUNTRY",
    "PLANT", "LAST", "SCHOOL", "FATHER", "KEEP", "TREE", "NEVER", "START", "CITY", "EARTH", "EYE", "LIGHT",
    "THOUGHT", "HEAD", "UNDER", "STORY", "SAW", "LEFT", "FEW", "WHILE", "ALONG", "MIGHT", "CLOSE", "SOMETHING",
    "SEEM", "NEXT", "HARD", "OPEN", "EXAMPLE", "BEGIN", "LIFE", "ALWAYS", "THOSE", "BOTH", "PAPER", "TOGETHER",
    "GROUP", "OFTEN", "RUN", "IMPORTANT", "UNTIL", "CHILDREN", "SIDE", "FEET", "CAR", "MILE", "NIGHT", "WALK",
    "WHITE", "SEA", "BEGAN", "GROW", "TOOK", "RIVER", "FOUR", "CARRY", "STATE", "ONCE", "BOOK", "HEAR", "STOP",
    "WITHOUT", "SECOND", "LATER", "MISS", "IDEA", "ENOUGH", "EAT", "FACE", "WATCH", "FAR", "REAL", "ALMOST",
    "LET", "ABOVE", "GIRL", "SOMETIMES", "MOUNTAIN", "CUT", "YOUNG", "TALK", "SOON", "LIST", "SONG", "BEING",
    "LEAVE", "FAMILY", "MAN", "WOMAN", "CHILD", "WATER", "SUN", "CALL", "FIND", "PART", "NUMBER", "SOUND",
    "WORD", "PLACE", "LIVE", "THING", "NAME", "LINE", "HELP", "MANY", "EACH", "WRITE", "DOWN", "MUCH", "MUSIC",
    "COLOR", "QUESTION", "FISH", "AREA", "MARK", "HORSE", "BIRD", "PROBLEM", "COMPLETE", "ROOM", "KNEW",
    "SINCE", "EVER", "PIECE", "TOLD", "USUALLY", "FRIEND", "EASY", "HEARD", "ORDER", "RED", "DOOR", "SURE",
    "BECOME", "TOP", "SHIP", "ACROSS", "TODAY", "DURING", "SHORT", "BETTER", "BEST", "HOWEVER", "LOW", "HOUR",
    "BLACK", "WHOLE", "MEASURE", "REMEMBER", "EARLY", "REACH", "LISTEN", "WIND", "ROCK", "SPACE", "FAST",
    "SEVERAL", "HOLD", "HIMSELF", "TOWARD", "FIVE", "STEP", "MORNING", "TRUE", "HUNDRED", "AGAINST", "PATTERN",
    "TABLE", "NORTH", "SLOWLY", "MAP", "FARM", "DRAW", "VOICE", "SEEN", "COLD", "PLAN", "NOTICE", "SOUTH",
    "SING", "WAR", "GROUND", "FALL", "KING", "TOWN", "FIGURE", "CERTAIN", "FIELD", "TRAVEL", "WOOD", "FIRE",
    "UPON",
};

}  // namespace practice
