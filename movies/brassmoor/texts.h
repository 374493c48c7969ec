// Every text movie one shows in its story: quotations, narration, captions, asides,
// the police computer's words, page lines, the advert ticker and the credits.
#pragma once

#include "engine/console.h"

// Scene 1, the opening quotations: two text pages.
inline constexpr Text sloganPage[] = {
    "Just say NO to the drugs!",
    "(Mayor Hollis Brantley)",
};
inline constexpr Text sloganReplyPage[] = {
    "Drugs said NO to me",
    "(Insp. Ned Thornberry)",
};

// Scene 2, the quiet town: narration climbing from the bottom row.
inline constexpr Text townIsWell{"Life was good in the town of Brassmoor."};
inline constexpr Text townHasNoCrime{"No thefts, no brawls, not even a late library book."};
inline constexpr Text townIsDull{"Frankly, Brassmoor was boring."};

// Scene 3, trouble: one row in two colours, under the town's name.
inline constexpr Text troubleLead{"Until one day "};
inline constexpr Text troubleWord{"TROUBLE"};

// Scene 4, the title: the words written into the band the curtain opens.
inline constexpr Text titleWords{"N E D   T H O R N B E R R Y   I N"};

// Scene 5, the robbery: captions.
inline constexpr Text bankRobbed{"Somebody has robbed the Brassmoor Thrift & Savings Bank (the B.T.S.B.)"};
inline constexpr Text robberHiding{"The robber is hiding out in an old boat shed."};
inline constexpr Text robberRemark{"(He's the fellow holding the bag that says \"LOOT\".)"};
inline constexpr Text toPoliceDepartment{"Meanwhile, at the Brassmoor Police Department headquarters"};

// Scene 6, the idle police department: captions.
inline constexpr Text policeHappy{"Everyone at the department was as happy as a clam."};
inline constexpr Text policeIdle{"The policemen had nothing to do but play cards and eat doughnuts."};
inline constexpr Text policeHaveAJob{"How awful. Now they actually had a job!!"};

// Scene 7, the first aside of the author, row by row (Text{} is an empty row).
inline constexpr Text firstAside[] = {
    "Hold it! Pause, please!",
    "So far you have watched a daring bank robbery and a very lazy police",
    "force, all in six full-screen pictures and one font drawn just for this!",
    "Stacked up, they'd make one picture 150 rows high. Try scrolling it!",
    "And that's only the beginning!",
    Text{},
    "Enough chatter. Back to the story!!",
    "Our hero, the fearless Insp. Ned Thornberry, was home,",
    "still recovering from the night before",
};

// Scene 9, the second aside: fonts, and a word for a font artist.
inline constexpr Text secondAside[] = {
    "Sigh.....",
    "Do you like the fonts in this one?",
    "Would you like fonts like these in your own productions, then?",
    "Well, I wrote a font editor called RookFont.",
    "Join Ninth Column and get a copy!",
    Text{},
    "Now, another thing I have to say:",
    "Lately Fenwick of Serif Circus got a lot of flak for his fonts.",
    "Darn it, that bugs me!!",
    "Fenwick draws the finest fonts in the scene and nobody comes even close.",
    "His critics couldn't draw a straight line with a ruler!!",
    "\"Fenwick, keep on drawing, and never mind the whiners!\"",
    Text{},
    "Now back to the blasted story before I lose the plot!",
};

// Scene 10, the computer: captions.
inline constexpr Text atTheComputer{
    "Insp. Thornberry stared at his trusty police computer, a mighty 286 AT."};
inline constexpr Text helpFindRobber{"Please help him find the robber. He's lost without you. Honestly!"};
inline constexpr Text sceneIsInteractive{"(Yes, this part is interactive. Honestly!)"};

// The police computer menu, in its 18-column window: the program's name, one word a
// row, its version, and the menu's own fixed wording.
inline constexpr Text computerTitle[] = {
    "Thornberry",
    "Sleuthware",
    "Deluxe",
};
inline constexpr Text computerVersion{"Version 3.14159"};
inline constexpr Text mainMenuHeading{"Main menu"};
inline constexpr Text searchItem{"[S]earch"};
inline constexpr Text dosShellItem{"[D]OS Shell"};
inline constexpr Text goodbyeItem{"[G]oodbye"};
inline constexpr Text menuPrompt{"So what? "};
inline constexpr Text notEnoughMemory[] = {
    "Not enough",
    "memory..",
};
inline constexpr Text surePrompt{"Sure? "};
inline constexpr Text yesAnswer{"Yes"};
inline constexpr Text noAnswer{"No"};
inline constexpr Text systemMalfunction[] = {
    "System",
    "malfunction",
};

// The tracking scene: what the narrator says while the marker walks the map.
inline constexpr Text robberDetected{"Robber detected!"};
inline constexpr Text robberInTheBar{"Now he's in the Rusty Anchor."};
inline constexpr Text robberBitDrunk{"Hmm, he walks funny. I'd say he's a bit drunk"};
inline constexpr Text robberTakesAPee{"He's taking a pee"};
inline constexpr Text peeTakesLong{"It takes ages."};
inline constexpr Text tooMuchBeer{"I think he drank a few too many pints of ale.."};
inline constexpr Text robberDoingSomething{"Hmm, what's he doing now?"};
inline constexpr Text traceLost{"Oh no! The trace is lost!"};
inline constexpr Text robberFoundAgain{
    "Phew, there he is again! Without him this would have been a dull movie."};
inline constexpr Text robberEntersHouse{"Ned, he's going into a house! Quick, look up the address now!"};

// The address analysis on the police computer.
inline constexpr Text analyzingStatus{"Analyzing.."};
inline constexpr Text pleaseWaitStatus{"Please wait"};
inline constexpr Text analysisResult[] = {
    "Match found:",
    "Thornberry's",
    "house!!",
};

// Scene 11, the inspector and the robber: an aside leading to the chase.
inline constexpr Text chaseAside[] = {
    "No need to tell you what Ned Thornberry and the robber did next.",
    "Let's just say it ended in a wild car chase.",
    "Have you ever seen a real car chase in a text-mode movie?",
    "No? Then lean back and watch this!",
};

// Scene 12, the car chase: the prompt under it, and the turn after it.
inline constexpr Text chasePrompt{"[ Press any key when you're bored ]"};
inline constexpr Text suddenTurn{"Then suddenly:"};

// Scene 14, the closing pages.
inline constexpr Text questionsPage[] = {
    "What's going to happen to Insp. Ned Thornberry?",
    "Is the robber dead?",
    "Why on earth does it stop here?",
};
inline constexpr Text toBeToldPage[] = {
    "All this will be told in...",
    "Insp. Ned Thornberry",
    "vs",
    "Baron Vexley",
    Text{},
    "(which I hope to make some day, if time allows!)",
};
inline constexpr Text farewellPage[] = {
    "\"So long, Brassmoor, sleep tight!\"",
    "(The Tin Gulls)",
};

// The logo gallery's advert ticker: The Salt Cellar's advertisement, line by line.
inline constexpr Text tickerLines[] = {
    "The Salt Cellar - est. 1991",
    "555-555-0142",
    "Sysops: Brine [Ninth Column] & Pepper [Serif Circus/Oxbow]",
    "Co-sysops: Caraway [Lowtide] & Dill [Oxbow/Kiln]",
    "Official support board for TideLine BBS 2.x",
    "World HQ of Ninth Column",
    "Serif Circus National HQ!",
    "Grey Harbour National HQ!",
    "Distribution site for Oxbow!",
    "Headquarters of the Thornberry Fan Club!!",
    "Drop-off point for the Inkpot Compo!",
    "Lowtide member BBS",
    "Ink & Static diskmag distro",
    "Official RookFont distribution site!",
    "Home of BrineView, the fastest ANSI viewer yet",
    "Distribution site for Salt & Ember",
    "Distribution site for Paper Lantern!",
    "Distro site for Mothlight",
    "Velvet Static distro site",
    "Kiln Art Collective distro",
    "Distro site for Driftwood Works",
    "Distro site of the Northern Lamp",
    "Member of KelpNet, the network of art boards",
};

// Scene 15, the credits pages.
inline constexpr Text presentsPage[] = {
    "Ninth Column presented:",
    "Inspector Thornberry in Brassmoor",
};
inline constexpr Text artCreditsPage[] = {
    "All art and fonts by Tam Rookwood",
    Text{},
    "Logos by, in alphabetic order:",
    "Ashgrove [Oxbow]",
    "Marlow Finch [Grey Harbour]",
    "Wicklow Tremayne [Paper Lantern]",
};
inline constexpr Text codeCreditsPage[] = {
    "All code by Tam Rookwood",
    "Written in C++, with fonts made in RookFont 1.2",
    Text{},
    "Palette code by Gadget [Lowtide]",
};
inline constexpr Text greetingsPage[] = {
    "Greetings go out to these fine people, in no particular order...",
    Text{},
    "Brine - for the late nights",
    "Fenwick - for the fonts and the fun",
    "Pepper - for the litres of coffee",
    "Gadget - for the palettes!",
    "Caraway - for beta-testing this",
    "Mum - for never unplugging my PC at 3 a.m.",
    Text{},
    "And to the lamer who nicked my sketch disk at the last party: give it back,",
    "you blasted thief, or I'll draw you as the wart on Baron Vexley's nose!!!",
};
inline constexpr Text fontCallPage[] = {
    "Font artists wanted! Draw a font for my next movie, please!",
    "I need fresh 8x16 fonts for the sequels, in any style or theme.",
    "Send them to The Salt Cellar, with your handle on them.",
};
inline constexpr Text orderPage[] = {
    "Want a picture, a font or a whole movie? Order it from me,",
    "on The Salt Cellar, 555-555-0142, any day or night.",
    Text{},
    "Comments, ideas and flames are welcome, too. Leave me a mail",
    "on the board. Thank you!",
};
inline constexpr Text feesPage[] = {
    "My fees are low: one blank floppy and a can of cola per",
    "picture. Diet cola is extra, sorry",
    Text{},
    "Ninth Column production no. 9 of 94",
    "MCMXCIV",
};
