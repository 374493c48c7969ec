// Every text movie two shows in its story: dedication, narration, dialogue, the
// author's speech and the fan's letter, page lines, the advert ticker and the credits.
#pragma once

#include "engine/console.h"

// Scene 1, the dedication page.
inline constexpr Text dedicationPage[] = {
    "This movie is dedicated to Brine, our salty sysop",
};

// Scene 3, the night and the villain's plan: narration, then Baron Vexley.
inline constexpr Text darkNight{"It was a dark and scary night in the hills of Quillhaven."};
inline constexpr Text planGoingWell{"\"Mwahaha! My plan to rule the whole art scene is going splendidly!\""};
inline constexpr Text onlyOneLeft{"\"Now there is only one person left to get rid of. Just one!\""};
inline constexpr Text villainNamesInspector{"\"And his name is... Inspector Ned Thornberry!\""};

// Scene 5, the inspector comes home.
inline constexpr Text goingHome{"Insp. Ned Thornberry was on his way home, tired,"};
inline constexpr Text afterTheRobber{"after he had caught the bank robber of Brassmoor. Good job!"};
inline constexpr Text wantsASmoke{"\"I need a smoke, badly.\""};
inline constexpr Text seesANote{"\"Hello? What's that on my door?!\""};

// Scene 6, the note: the prompt centred under it.
inline constexpr Text notePrompt{"[ Read the darn note, then press any key, please! ]"};

// Scene 7, the choice: the lament, the two answers to the viewer's key, the decision.
inline constexpr Text lamentsFriend{
    "\"Oh no! Vexley has got Otto, my oldest friend! What on earth do I do?\""};
inline constexpr Text vowsToSaveFriend{"\"Hold on, Otto! I will save you, whatever it takes, old pal!\""};
inline constexpr Text obeysTheLetter{
    "\"Sorry, Otto, but I will do as the letter says. It's for your own good.\""};
inline constexpr Text leavesTheCountry{"\"Now I'll leave the country at once!\""};

// Scene 8, the chase: the prompt under it.
inline constexpr Text chasePrompt{"[ Deja-Vu Shot! - Press any key when your bored ]"};

// Scene 9, the author's speech, row by row (Text{} is an empty row): his opening,
// the fan's letter, his answer, and the last row, which the hold follows.
inline constexpr Text speechOpening[] = {
    "Hello again! Time for another one of my totally useless speeches, folks!!!",
    "Now listen up, all of you coders out there in the",
    "scene! I'm starting Stackyard, a new diskmag for you!",
    "Please send me articles, tips and tricks!",
    Text{},
    "And now, our letter of the month. Ahem:",
};
inline constexpr Text fanLetter[] = {
    "\"Hello Rook,",
    "I think you are the best artist in the whole scene!",
    "Your pictures are so good that I stare at them for hours every day.",
    "I have got every single one of them, even the very first ones.",
    "My dream is to draw as well as you do one day, if I practise.",
    "So there is something very important I want to ask you:",
    "Could we two do a picture together?",
    "With warm regards,",
    "Milo Quist (your #1 fan)\"",
};
inline constexpr Text speechAnswer[] = {
    "Gosh!",
    "Milo, I'm flattered, but I never draw with fans. You had better stick to your",
    "own doodles.",
    Text{},
    ":)",
    "Just kidding!! Milo Quist and Tam Rookwood will draw a picture",
    "in a Ninth Column artpack",
    "Sorry, Milo, for faking your letter!!",
    Text{},
    "And just one more thing before I shut up:",
    "Ninth Column is the best darn group in the scene",
};
inline constexpr Text speechEnd{"That's all. See ya! :)"};

// Scene 10, the customs: the inspector and the officer, then narration.
inline constexpr Text reachedCustoms{"\"Ah, the border. And the customs...\""};
inline constexpr Text anythingToDeclare{"\"Good evening, sir. Is there something to declare?\""};
inline constexpr Text notReally{"\"Erm... no, not really.\""};
inline constexpr Text officerInsists{"\"Sure? No cigars, no brandy, no floppies, no modems?\""};
inline constexpr Text admitsWhatIsInCar{"\"Well... only two thousand floppies of ANSI art in my car\""};
inline constexpr Text oopsExclamation{"\"Oops!\""};
inline constexpr Text villainSawIt{"But Baron Vexley had seen it all from his high tower."};

// Scene 11, the villain's triumph.
inline constexpr Text villainMocks{"\"Ha! Thornberry, you old fool! You fell right into my trap!\""};
inline constexpr Text nothingCanStopMe{"\"Nothing can stop me now!! The whole scene shall be MINE!\""};
inline constexpr Text villainLaughs{"\"Mwahahahahahaha! Hahahahaha!!\""};

// Scene 12, the closing pages.
inline constexpr Text questionsPage[] = {
    "Will Baron Vexley rule the ANSI art scene?",
    "Will anyone ever dare to stop him?",
    "And what the heck is going to happen to Thornberry?",
    Text{},
    "Frankly, I have no idea myself, either.",
};
inline constexpr Text continuedPage[] = {
    "To be continued... soon, by Ninth Column",
};

// The logo gallery's advert ticker: The Salt Cellar's advertisement, line by line.
inline constexpr Text tickerLines[] = {
    "The Salt Cellar!!!",
    "(555) 555-0142",
    "Sysop: Brine",
    "Cosysops: Pepper, Dill",
    "World HQ of Ninth Column",
    "World headquarters of Oxbow!",
    "The Stackyard diskmag's national HQ",
    "Serif Circus Regional HQ, East",
    "Lowtide Regional HQ, North",
    "Distribution site of Paper Lantern",
    "Distro site for Oxbow!",
    "Ink & Static distribution site",
    "Distribution site for Stackyard!",
    "Mothlight distro site",
    "Distro site for Kiln!",
    "TideLine 2.1, tweaked!",
    "New users welcome!!!",
};

// Scene 13, the credits pages. The movie's full title is also the first line of the
// start-up dialogue.
inline constexpr Text fullTitle{"Thornberry II: The Fortress of Quillhaven"};
inline constexpr Text presentsPage[] = {
    "9th Column presents:",
    fullTitle,
};
inline constexpr Text rookCredit{"Rook [9thCol]"};
inline constexpr Text artCreditsPage[] = {
    "Story, pictures, and fonts by:",
    rookCredit,
    Text{},
    "Logos for The Salt Cellar, in alphabetical order:",
    "Alder [Oxbow]",
    rookCredit,
    "Sable [Lowtide]",
    "Tinker [Velvet Static]",
    "Yew [Fen]",
    "Zephyr [Oxbow]",
};
inline constexpr Text codeCreditsPage[] = {
    "Coded by Tam Rookwood",
    "Written in C++, with fonts made in RookFont 2.0",
    Text{},
    "Palette code: Gadget!",
};
inline constexpr Text orderPage[] = {
    "Need a picture, a font or a movie of your own? Order it at",
    "The Salt Cellar BBS, (555) 555-0142, day and night.",
    "Rook reads netmail.",
    Text{},
    "Your comments, ideas, and even flames are welcome. Send them",
    "to Rook, c/o the sysops.",
};
inline constexpr Text feesPage[] = {
    "My fees are still low: two floppy disks and a pizza per",
    "picture. Anchovies cost you extra!",
    Text{},
    "A Ninth Column production, number fourteen of 1996",
    "MCMXCVI",
};
