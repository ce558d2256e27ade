/*
 * Holds the text that describes, for each effect number, which builders its recipe calls; the
 * factory reads it to answer queries, and it plays no part in building an effect. An entry is
 * either a list of names separated by spaces or the words "recipe of" and a number. Such a
 * reference can lead to another one: 325 names 245, 245 names 75, and only 75 gives a builder,
 * `SpawnArrowFor75`. Nothing here follows these links, so whoever shows or parses the text has to
 * do so.
 */
#include "effect/engine/recipe_builders.h"

// The builders each number's recipe calls, as docs/effects.md lists them; a shared recipe names its model.

namespace efEffect::recipes {

// Position is the only key: number n is entry n - 1, and the trailing numbers are just an aid for
// the reader. Adjacent literals join, which 286 uses to span two lines; the space before its break
// keeps the last two names apart. A comma lost elsewhere would merge two entries in the same way,
// move all later ones down by one and leave the last view empty, still without a compile error.
// One entry too many does not compile. The size must stay in step with `last_effect_number`, the
// upper limit the factory checks before indexing.
const std::array<std::string_view, 731> builder_names = {
    "CExplode",                                                                                         // 1
    "SpawnDustPuffTinted",                                                                              // 2
    "SpawnSmokeBurstFor3",                                                                              // 3
    "SpawnReppa",                                                                                       // 4
    "SpawnComboFor5",                                                                                   // 5
    "SpawnBillboard CConcentrate",                                                                      // 6
    "CCombo SpawnComboFlash",                                                                           // 7
    "CCombo SpawnComboFlash",                                                                           // 8
    "CMagicSquare SpawnComboFlash",                                                                     // 9
    "CCombo SpawnComboFlash",                                                                           // 10
    "SpawnBallDrift SpawnHitRings",                                                                     // 11
    "SpawnBallBurstFor12",                                                                              // 12
    "SpawnBurstA",                                                                                      // 13
    "SpawnBallBurstFor14",                                                                              // 14
    "SpawnBallBurstFor15",                                                                              // 15
    "SpawnBallBurstFor16",                                                                              // 16
    "SpawnBurstB",                                                                                      // 17
    "SpawnHitBurstFor18 SpawnHitRings",                                                                 // 18
    "CProjectile",                                                                                      // 19
    "SpawnHealingFor20",                                                                                // 20
    "CHealing",                                                                                         // 21
    "CHealing",                                                                                         // 22
    "SpawnAreaHealing",                                                                                 // 23
    "SpawnHealingFor24",                                                                                // 24
    "CRevival",                                                                                         // 25
    "SpawnBloodBurstFor26",                                                                             // 26
    "SpawnCureBadStatusFor27",                                                                          // 27
    "SpawnCureBadStatusFor28",                                                                          // 28
    "SpawnBatPoisonFor29",                                                                              // 29
    "SpawnBatPoisonFor30",                                                                              // 30
    "SpawnBubbleBurstFor31",                                                                            // 31
    "SpawnBatPoisonFor32",                                                                              // 32
    "SpawnBatPoisonFor32",                                                                              // 33
    "CBatPoison",                                                                                       // 34
    "SpawnWindBurstFor35",                                                                              // 35
    "SpawnThunderBall",                                                                                 // 36
    "CBatFailItem",                                                                                     // 37
    "CDowner",                                                                                          // 38
    "SpawnDownerFor39",                                                                                 // 39
    "SpawnDownerFor40",                                                                                 // 40
    "SpawnUpperFor41",                                                                                  // 41
    "SpawnUpperFor42",                                                                                  // 42
    "CUpper",                                                                                           // 43
    "CUpper",                                                                                           // 44
    "SpawnUpperFor45",                                                                                  // 45
    "SpawnMolotovFor46",                                                                                // 46
    "SpawnMolotovFor46 CFireStorm",                                                                     // 47
    "SpawnIceBurstFor48",                                                                               // 48
    "CGlaciation",                                                                                      // 49
    "SpawnIceBurstFor50",                                                                               // 50
    "SpawnThunderBurstFor51",                                                                           // 51
    "SpawnThunderBurstFor51",                                                                           // 52
    "SpawnThunderBurstFor53",                                                                           // 53
    "SpawnThunderBurstFor53",                                                                           // 54
    "SpawnRotateHitFor55",                                                                              // 55
    "SpawnCrushFor56",                                                                                  // 56
    "SpawnWindSonicFor57",                                                                              // 57
    "SpawnWindSonicFor58",                                                                              // 58
    "CTornado",                                                                                         // 59
    "CFire",                                                                                            // 60
    "SpawnSkillHit10For61",                                                                             // 61
    "SpawnHitThrust2For62",                                                                             // 62
    "SpawnCircleBurstFor63",                                                                            // 63
    "CReppa SpawnWindBurstFor64",                                                                       // 64
    "SpawnKnifeSkillFor65",                                                                             // 65
    "SpawnKnifeSkill",                                                                                  // 66
    "CPrimitive CGodPower",                                                                             // 67
    "SpawnProjectile",                                                                                  // 68
    "SpawnArrowFor69",                                                                                  // 69
    "SpawnArrowFor70",                                                                                  // 70
    "SpawnArrowFor71",                                                                                  // 71
    "SpawnDrainFor72",                                                                                  // 72
    "CProjectile",                                                                                      // 73
    "SpawnArrowFor74",                                                                                  // 74
    "SpawnArrowFor75",                                                                                  // 75
    "SpawnArrowFor76",                                                                                  // 76
    "SpawnExplosionFor77",                                                                              // 77
    "SpawnFireFor78",                                                                                   // 78
    "SpawnFireFor79",                                                                                   // 79
    "SpawnHeartBurst",                                                                                  // 80
    "SpawnDrainFor81",                                                                                  // 81
    "SpawnDrainFor82",                                                                                  // 82
    "SpawnBallBurstFor83",                                                                              // 83
    "CRotateHit SpawnBurstA",                                                                           // 84
    "CUpper",                                                                                           // 85
    "CUpper",                                                                                           // 86
    "SpawnConcentrateFor87",                                                                            // 87
    "SpawnCrushFor88",                                                                                  // 88
    "CHealing CCureBadStatus",                                                                          // 89
    "SpawnHitThrust3For90",                                                                             // 90
    "CHealing",                                                                                         // 91
    "SpawnBatPoisonFor29 SpawnDrainFor81",                                                              // 92
    "SpawnSpiderwebBurstFor93",                                                                         // 93
    "SpawnBatPoisonFor94",                                                                              // 94
    "CMorningShot",                                                                                     // 95
    "SpawnFireShootFor96",                                                                              // 96
    "SpawnGroundFlame",                                                                                 // 97
    "SpawnSpecialFire",                                                                                 // 98
    "SpawnIceNeedle",                                                                                   // 99
    "CBlizzard",                                                                                        // 100
    "CGlaciation",                                                                                      // 101
    "CThunderVolt",                                                                                     // 102
    "SpawnLightningBurst",                                                                              // 103
    "SpawnRailgun",                                                                                     // 104
    "CPlanetThunderSpark CBillboard CEffectBeam",                                                       // 105
    "SpawnSmokeTest",                                                                                   // 106
    "CBlackHole",                                                                                       // 107
    "SpawnSmokeTest",                                                                                   // 108
    "SpawnSmokeTest",                                                                                   // 109
    "CFireBall",                                                                                        // 110
    "CFireBall",                                                                                        // 111
    "CFireBall",                                                                                        // 112
    "CFireBall",                                                                                        // 113
    "SpawnGlow SpawnFireShootFor114",                                                                   // 114
    "SpawnGlow SpawnFireShootFor114",                                                                   // 115
    "SpawnGlow SpawnFireShootFor114",                                                                   // 116
    "SpawnGlow SpawnFireShootFor114",                                                                   // 117
    "CRotateFireBall",                                                                                  // 118
    "CFireBreath2",                                                                                     // 119
    "CFireBreath2",                                                                                     // 120
    "SpawnFireBurst",                                                                                   // 121
    "SpawnFireBurst",                                                                                   // 122
    "SpawnFireBurst",                                                                                   // 123
    "SpawnFireBurst",                                                                                   // 124
    "SpawnFireBurst",                                                                                   // 125
    "SpawnGroundFlame",                                                                                 // 126
    "CThunderVolt",                                                                                     // 127
    "SpawnBallBurstFor128",                                                                             // 128
    "SpawnAriaFor129",                                                                                  // 129
    "SpawnEffectBurstFor130",                                                                           // 130
    "CUpperHitEx",                                                                                      // 131
    "SpawnEffectBurstFor132",                                                                           // 132
    "CUpperHitEx",                                                                                      // 133
    "SpawnStoneBurst",                                                                                  // 134
    "SpawnSmokeBurstFor135",                                                                            // 135
    "SpawnHitThrust2For136",                                                                            // 136
    "SpawnSparkBallBurstFor137 CHitThrust2",                                                            // 137
    "SpawnHitThrust2For138",                                                                            // 138
    "SpawnDustPuff",                                                                                    // 139
    "SpawnSmokeBurstFor140",                                                                            // 140
    "SpawnBallBurstFor141",                                                                             // 141
    "recipe of 96",                                                                                     // 142
    "SpawnGroundFlame",                                                                                 // 143
    "SpawnSparkBallBurstFor144 SpawnSparkBallBurstFor137 CHitThrust2 CFlareBurst",                      // 144
    "recipe of 99",                                                                                     // 145
    "SpawnGlaciation",                                                                                  // 146
    "SpawnGlaciation",                                                                                  // 147
    "recipe of 45",                                                                                     // 148
    "SpawnIceSpecial",                                                                                  // 149
    "recipe of 130",                                                                                    // 150
    "SpawnThunderBurstFor151",                                                                          // 151
    "recipe of 135",                                                                                    // 152
    "recipe of 136",                                                                                    // 153
    "SpawnBallBurstFor154",                                                                             // 154
    "SpawnDrainFor155",                                                                                 // 155
    "CUpperHitEx",                                                                                      // 156
    "SpawnKnifeSkillFor157",                                                                            // 157
    "SpawnGlow SpawnFireShootFor114",                                                                   // 158
    "SpawnKnifeSkillFor159",                                                                            // 159
    "SpawnBallBurstFor160",                                                                             // 160
    "recipe of 12",                                                                                     // 161
    "SpawnHitBurstFor162",                                                                              // 162
    "SpawnHitBurstFor18",                                                                               // 163
    "SpawnHitSparks SpawnHitRings",                                                                     // 164
    "SpawnHitSparks SpawnHitRings SpawnSparkRing",                                                      // 165
    "SpawnBallBurstFor166",                                                                             // 166
    "SpawnHitCombo2",                                                                                   // 167
    "SpawnFlashHit SpawnBallBurst",                                                                     // 168
    "SpawnBallBurstFor169",                                                                             // 169
    "SpawnBallBurstFor170",                                                                             // 170
    "SpawnHitCombo",                                                                                    // 171
    "SpawnBallSpray",                                                                                   // 172
    "SpawnBloodBurstFor173",                                                                            // 173
    "SpawnBloodBurstFor174",                                                                            // 174
    "SpawnRotatedFlashes SpawnBallBurst",                                                               // 175
    "SpawnRotatedFlashes SpawnBallBurst SpawnHitStreaks",                                               // 176
    "SpawnCrossBurstFor177",                                                                            // 177
    "CCombo",                                                                                           // 178
    "CCombo",                                                                                           // 179
    "SpawnEffectBurstFor180",                                                                           // 180
    "SpawnSkillHit10For181",                                                                            // 181
    "SpawnRotateAttackFor182",                                                                          // 182
    "SpawnSkillHit10For61",                                                                             // 183
    "SpawnSkillHit10For181 CSkillHit10",                                                                // 184
    "SpawnHitSparks CSkillHit1",                                                                        // 185
    "SpawnExplodeFor186",                                                                               // 186
    "SpawnConcentrateFor187",                                                                           // 187
    "SpawnRotateBlowFor188",                                                                            // 188
    "SpawnHitThrust3For189",                                                                            // 189
    "CIceNeedle2",                                                                                      // 190
    "SpawnHitThrust3For191",                                                                            // 191
    "SpawnHitThrust2For62",                                                                             // 192
    "CGodPower",                                                                                        // 193
    "CSwordSkill",                                                                                      // 194
    "CSwordSkill",                                                                                      // 195
    "CYayoiSkill7",                                                                                     // 196
    "SpawnBillboard CSwordSkill04",                                                                     // 197
    "SpawnSwordSkill05",                                                                                // 198
    "SpawnSparkBallBurstFor199",                                                                        // 199
    "SpawnSparkBallBurstFor200",                                                                        // 200
    "SpawnSparkBallBurstFor201",                                                                        // 201
    "SpawnRotateAttackFor202",                                                                          // 202
    "SpawnKnifeSkillFor203",                                                                            // 203
    "SpawnKnifeSkillFor204",                                                                            // 204
    "SpawnRotateBlowFor205",                                                                            // 205
    "SpawnKnifeSkill04",                                                                                // 206
    "SpawnKnifeSkillFor207",                                                                            // 207
    "CCorvoStrike",                                                                                     // 208
    "SpawnMachineGun",                                                                                  // 209
    "SpawnFireStormFor210",                                                                             // 210
    "CAria CLimeBomb",                                                                                  // 211
    "CAria CSheenaBomb",                                                                                // 212
    "CPointCure",                                                                                       // 213
    "CPointCure",                                                                                       // 214
    "CFire",                                                                                            // 215
    "CFireBreath",                                                                                      // 216
    "CFireBreath",                                                                                      // 217
    "CFireBreath",                                                                                      // 218
    "CFireBreath",                                                                                      // 219
    "SpawnGlow CLaser",                                                                                 // 220
    "CLastCurse",                                                                                       // 221
    "SpawnEffectBurstFor180 SpawnPrimitive",                                                            // 222
    "SpawnSkillHit10For181 SpawnPrimitive",                                                             // 223
    "SpawnSkillHit10For224",                                                                            // 224
    "recipe of 74",                                                                                     // 225
    "recipe of 75",                                                                                     // 226
    "recipe of 76",                                                                                     // 227
    "SpawnKnifeSkillFor228",                                                                            // 228
    "SpawnKnifeSkillFor229",                                                                            // 229
    "SpawnKnifeSkillFor230",                                                                            // 230
    "recipe of 189",                                                                                    // 231
    "recipe of 191",                                                                                    // 232
    "SpawnHitThrust3For233",                                                                            // 233
    "SpawnTextureRing SpawnBallBurstFor234",                                                            // 234
    "SpawnRingBurstFor235",                                                                             // 235
    "SpawnRingBurstFor236",                                                                             // 236
    "SpawnArrowFor69",                                                                                  // 237
    "SpawnArrowFor70",                                                                                  // 238
    "SpawnArrowFor71",                                                                                  // 239
    "recipe of 182",                                                                                    // 240
    "SpawnRotateAttackFor241",                                                                          // 241
    "SpawnRotateAttackFor241 CEffectBeam",                                                              // 242
    "recipe of 159",                                                                                    // 243
    "SpawnFireStormFor210",                                                                             // 244
    "recipe of 75",                                                                                     // 245
    "recipe of 229",                                                                                    // 246
    "recipe of 235",                                                                                    // 247
    "SpawnSparkBallBurstFor201",                                                                        // 248
    "SpawnHitThrust3For90",                                                                             // 249
    "recipe of 203",                                                                                    // 250
    "recipe of 204",                                                                                    // 251
    "SpawnSparkBallBurstFor144",                                                                        // 252
    "SpawnSwordSkill05",                                                                                // 253
    "SpawnSwordSkill05",                                                                                // 254
    "SpawnSmokeBurstFor255 SpawnGlitter SpawnSwordSkill05",                                             // 255
    "recipe of 205",                                                                                    // 256
    "recipe of 205",                                                                                    // 257
    "recipe of 188",                                                                                    // 258
    "recipe of 189",                                                                                    // 259
    "recipe of 191",                                                                                    // 260
    "recipe of 233",                                                                                    // 261
    "recipe of 235",                                                                                    // 262
    "recipe of 236",                                                                                    // 263
    "SpawnExplosionFor264",                                                                             // 264
    "recipe of 74",                                                                                     // 265
    "recipe of 75",                                                                                     // 266
    "recipe of 76",                                                                                     // 267
    "SpawnSparkBallBurstFor201",                                                                        // 268
    "SpawnSparkBallBurstFor201",                                                                        // 269
    "SpawnSparkBallBurstFor201",                                                                        // 270
    "CArrow",                                                                                           // 271
    "CArrow",                                                                                           // 272
    "CArrow",                                                                                           // 273
    "SpawnArrowFor69",                                                                                  // 274
    "SpawnArrowFor70",                                                                                  // 275
    "SpawnArrowFor71",                                                                                  // 276
    "recipe of 187",                                                                                    // 277
    "CSetTrap",                                                                                         // 278
    "SpawnSpiderwebBurstFor279",                                                                        // 279
    "SpawnGroundFire",                                                                                  // 280
    "CSimpleHeal",                                                                                      // 281
    "CGroundFire",                                                                                      // 282
    "CGroundFire",                                                                                      // 283
    "SpawnBubbleBurstFor284",                                                                           // 284
    "SpawnStarSparks SpawnBallBurst SpawnCircleBurstFor285 SpawnSmokeBurstFor285 SpawnBallBurstFor285", // 285
    "SpawnSparkRing SpawnBallBurst SpawnStarSparks SpawnCircleBurstFor285 SpawnSmokeBurstFor285 "
    "SpawnBallBurstFor285",                                                 // 286
    "SpawnBallBurstFor287",                                                 // 287
    "SpawnExplodeFor288",                                                   // 288
    "SpawnExplodeFor289",                                                   // 289
    "SpawnBallBurstFor290",                                                 // 290
    "SpawnBallBurstFor291",                                                 // 291
    "SpawnFlashHit SpawnBallBurst",                                         // 292
    "SpawnSparkRing SpawnBallBurst SpawnFlashHit",                          // 293
    "recipe of 290",                                                        // 294
    "SpawnBallBurstFor295 SpawnHitStreaks",                                 // 295
    "SpawnBillboard SpawnHitStreaks SpawnBallBurstFor295",                  // 296
    "SpawnBallBurst SpawnCircleBurstFor285",                                // 297
    "SpawnStarSparks SpawnBallBurst SpawnCircleBurstFor285",                // 298
    "SpawnSparkRing SpawnBallBurst SpawnStarSparks SpawnCircleBurstFor285", // 299
    "SpawnStarSparks SpawnBallBurst SpawnCircleBurstFor285",                // 300
    "SpawnBallBurst SpawnStarSparks SpawnCircleBurstFor285",                // 301
    "SpawnSparkRing SpawnBallBurst SpawnStarSparks SpawnCircleBurstFor285", // 302
    "recipe of 203",                                                        // 303
    "recipe of 204",                                                        // 304
    "recipe of 199",                                                        // 305
    "recipe of 200",                                                        // 306
    "recipe of 201",                                                        // 307
    "SpawnSparkBallBurstFor308",                                            // 308
    "SpawnSparkBallBurstFor308",                                            // 309
    "SpawnSparkBallBurstFor308",                                            // 310
    "SpawnDrainFor81",                                                      // 311
    "SpawnBallBurstFor83",                                                  // 312
    "SpawnDrainFor82",                                                      // 313
    "SpawnBallBurstFor314",                                                 // 314
    "SpawnDrainFor315",                                                     // 315
    "SpawnDrainFor72",                                                      // 316
    "CRevival",                                                             // 317
    "CHeal",                                                                // 318
    "CHeal",                                                                // 319
    "SpawnMeshRing",                                                        // 320
    "SpawnSparkBall",                                                       // 321
    "SpawnSparkBall",                                                       // 322
    "SpawnSparkBall",                                                       // 323
    "recipe of 265",                                                        // 324
    "recipe of 245",                                                        // 325
    "recipe of 267",                                                        // 326
    "recipe of 237",                                                        // 327
    "recipe of 238",                                                        // 328
    "recipe of 239",                                                        // 329
    "SpawnFatalHit",                                                        // 330
    "CCombo",                                                               // 331
    "recipe of 129",                                                        // 332
    "SpawnMolotovFor333",                                                   // 333
    "SpawnMolotovFor46",                                                    // 334
    "SpawnMolotovFor335",                                                   // 335
    "SpawnIceBurstFor336",                                                  // 336
    "SpawnIceBurstFor336",                                                  // 337
    "CGlaciation",                                                          // 338
    "recipe of 57",                                                         // 339
    "recipe of 58",                                                         // 340
    "CMoveTornado",                                                         // 341
    "CThunderVolt",                                                         // 342
    "SpawnStarSparks SpawnBallBurst SpawnCircleBurstFor285 CThunderVolt",   // 343
    "CYayoiSkill7",                                                         // 344
    "CDarkMagic",                                                           // 345
    "CDarkMagic",                                                           // 346
    "CDarkMagic",                                                           // 347
    "CHeal",                                                                // 348
    "CHeal",                                                                // 349
    "CUpper",                                                               // 350
    "CUpper",                                                               // 351
    "CUpper",                                                               // 352
    "CUpper",                                                               // 353
    "CUpper",                                                               // 354
    "recipe of 39",                                                         // 355
    "recipe of 40",                                                         // 356
    "CDowner",                                                              // 357
    "CDowner",                                                              // 358
    "CDowner",                                                              // 359
    "recipe of 29",                                                         // 360
    "recipe of 30",                                                         // 361
    "recipe of 31",                                                         // 362
    "SpawnBubbleBurstFor363",                                               // 363
    "CBatFailItem",                                                         // 364
    "CBatBlind",                                                            // 365
    "CCureBadStatus",                                                       // 366
    "CCureBadStatus",                                                       // 367
    "CCureBadStatus",                                                       // 368
    "CCureBadStatus",                                                       // 369
    "CCureBadStatus",                                                       // 370
    "CCureBadStatus",                                                       // 371
    "CUpper CEffectEnchant",                                                // 372
    "SpawnHitStreaks SpawnBillboard",                                       // 373
    "recipe of 224",                                                        // 374
    "recipe of 244",                                                        // 375
    "recipe of 159",                                                        // 376
    "recipe of 236",                                                        // 377
    "recipe of 230",                                                        // 378
    "recipe of 267",                                                        // 379
    "recipe of 56",                                                         // 380
    "recipe of 55",                                                         // 381
    "SpawnSpecialFire",                                                     // 382
    "recipe of 264",                                                        // 383
    "SpawnRailgun",                                                         // 384
    "SpawnPrimitive SpawnGlitter CHitThrust3",                              // 385
    "SpawnConcentrateFor187",                                               // 386
    "SpawnConcentrateFor387",                                               // 387
    "SpawnCircleBurstFor388",                                               // 388
    "SpawnKnifeSkill",                                                      // 389
    "SpawnHealingFor390",                                                   // 390
    "SpawnDownerFor391",                                                    // 391
    "SpawnHealingFor20 CSakura",                                            // 392
    "SpawnSakuraFor393",                                                    // 393
    "SpawnFatalHit SpawnThunderBall",                                       // 394
    "SpawnBatPoisonFor395",                                                 // 395
    "SpawnBillboard CConcentrate SpawnSpiderwebBurstFor93",                 // 396
    "SpawnBatPoisonFor94 SpawnBillboard",                                   // 397
    "SpawnKnifeSkillFor159 SpawnBillboard CConcentrate",                    // 398
    "SpawnCircleBurstFor63 SpawnDrainFor82",                                // 399
    "SpawnByakoFor400",                                                     // 400
    "SpawnBallBurstFor401",                                                 // 401
    "CFlowerLight",                                                         // 402
    "SpawnBallBurstFor83",                                                  // 403
    "SpawnKyperBurst CUpper",                                               // 404
    "SpawnKyperBurst SpawnBallBurstFor405 CUpper",                          // 405
    "SpawnCutIn",                                                           // 406
    "SpawnConcentrateFor407",                                               // 407
    "SpawnConcentrateFor407",                                               // 408
    "SpawnBallBurst2 CCrush",                                               // 409
    "SpawnCrushFor410",                                                     // 410
    "SpawnCrushFor411",                                                     // 411
    "SpawnThunderBurstFor412",                                              // 412
    "SpawnThunderBurstFor412",                                              // 413
    "SpawnIceBurstFor48",                                                   // 414
    "SpawnMagicBurst",                                                      // 415
    "CRevival",                                                             // 416
    "CRevival",                                                             // 417
    "CRevival",                                                             // 418
    "CWorldEnd",                                                            // 419
    "CWorldEnd",                                                            // 420
    "SpawnCureBadStatusFor421",                                             // 421
    "CCurseRain",                                                           // 422
    "SpawnUpperFor423",                                                     // 423
    "SpawnGalaxyBall",                                                      // 424
    "CIceberg",                                                             // 425
    "CCatastrophe",                                                         // 426
    "CTempest",                                                             // 427
    "SpawnConcentrateFor428",                                               // 428
    "SpawnByakoFor429",                                                     // 429
    "SpawnBallBurstFor430 SpawnRotateHitFor430",                            // 430
    "SpawnBallBurstFor430",                                                 // 431
    "SpawnRotateHitFor430",                                                 // 432
    "SpawnSkillHit10For433",                                                // 433
    "SpawnSparkBallBurstFor144",                                            // 434
    "SpawnBillboard SpawnKnifeSkillFor435",                                 // 435
    "CFireSpear",                                                           // 436
    "SpawnHitSparks SpawnGlow SpawnSparkRing SpawnHitRings",                // 437
    "SpawnFireSpearFor438",                                                 // 438
    "SpawnFireSpearFor439",                                                 // 439
    "SpawnFireSpearFor440",                                                 // 440
    "SpawnWindBurstFor441",                                                 // 441
    "SpawnBillboard CConcentrate SpawnWindBurstFor441",                     // 442
    "SpawnWindBurstFor443",                                                 // 443
    "SpawnConcentrateFor444",                                               // 444
    "CHakutoHold",                                                          // 445
    "SpawnHakutoSexy",                                                      // 446
    "CHakutoGourai",                                                        // 447
    "SpawnFireSpearFor448",                                                 // 448
    "SpawnFireSpearFor448",                                                 // 449
    "CHakutoAttack",                                                        // 450
    "SpawnRotatedFlashes SpawnBallBurst SpawnHitStreaks",                   // 451
    "SpawnRotatedFlashes SpawnBallBurst SpawnHitStreaks",                   // 452
    "SpawnBallBurstFor83",                                                  // 453
    "SpawnFlashHit SpawnBallBurst SpawnSparkRing SpawnHitRings",            // 454
    "SpawnFlashHit SpawnBallBurst SpawnHitRings",                           // 455
    "SpawnConcentrateFor456 SpawnBallBurstFor456 CRotateHit",               // 456
    "SpawnConcentrateFor387 SpawnBallBurstFor456 CRotateHit",               // 457
    "CUpper SpawnSmokeBurstFor140",                                         // 458
    "CDarkMagic",                                                           // 459
    "SpawnUpperFor460",                                                     // 460
    "SpawnBallDrift SpawnHitRings SpawnSparkRing",                          // 461
    "SpawnFireBreath",                                                      // 462
    "CYayoiSkill7",                                                         // 463
    "SpawnBallBurstFor83 SpawnWind",                                        // 464
    "SpawnExplodeFor465",                                                   // 465
    "SpawnWindBurstFor466",                                                 // 466
    "SpawnBloodBurstFor467",                                                // 467
    "SpawnSparkBall",                                                       // 468
    "CTrap",                                                                // 469
    "CTrap",                                                                // 470
    "CTrap",                                                                // 471
    "CTrap",                                                                // 472
    "CTrap",                                                                // 473
    "CTrap",                                                                // 474
    "CTrap",                                                                // 475
    "CTrap",                                                                // 476
    "CTrap",                                                                // 477
    "CTrap",                                                                // 478
    "CTrap",                                                                // 479
    "CTrap",                                                                // 480
    "SpawnExplodeFor481",                                                   // 481
    "SpawnExplodeFor481",                                                   // 482
    "SpawnExplodeFor481",                                                   // 483
    "SpawnExplodeFor481",                                                   // 484
    "SpawnExplodeFor481",                                                   // 485
    "SpawnExplodeFor481",                                                   // 486
    "SpawnExplodeFor481",                                                   // 487
    "SpawnIceBurstFor488",                                                  // 488
    "SpawnThunderBallFor489",                                               // 489
    "SpawnExplodeFor481",                                                   // 490
    "SpawnExplodeFor481",                                                   // 491
    "SpawnConcentrateFor492",                                               // 492
    "SpawnBatStatusFor493",                                                 // 493
    "SpawnBatStatusFor493",                                                 // 494
    "SpawnBatStatusFor493",                                                 // 495
    "SpawnBatStatusFor493",                                                 // 496
    "SpawnBatStatusFor493",                                                 // 497
    "SpawnBatStatusFor493",                                                 // 498
    "SpawnBatStatusFor493",                                                 // 499
    "SpawnBatStatusFor500",                                                 // 500
    "SpawnBatStatusFor501",                                                 // 501
    "SpawnBatStatusFor493",                                                 // 502
    "SpawnBatStatusFor493",                                                 // 503
    "SpawnMagicSquare",                                                     // 504
    "SpawnBallSpray",                                                       // 505
    "SpawnBallSpray SpawnSparkRing",                                        // 506
    "SpawnBallSpray SpawnSparkRing",                                        // 507
    "CCriticalHit",                                                         // 508
    "CCriticalHit",                                                         // 509
    "SpawnThunderBallFor489",                                               // 510
    "CSkill",                                                               // 511
    "CSkill",                                                               // 512
    "CMagicSquare",                                                         // 513
    "SpawnBloodBurstFor26",                                                 // 514
    "CHealing",                                                             // 515
    "CHealing",                                                             // 516
    "CHealing",                                                             // 517
    "CHealing",                                                             // 518
    "CHealing",                                                             // 519
    "CHealing",                                                             // 520
    "CHealing",                                                             // 521
    "CHealing",                                                             // 522
    "SpawnHealingFor523",                                                   // 523
    "CHealing",                                                             // 524
    "CHealing",                                                             // 525
    "CHealing",                                                             // 526
    "CMoveFire",                                                            // 527
    "CMoveFire",                                                            // 528
    "SpawnMolotovFor333",                                                   // 529
    "recipe of 46",                                                         // 530
    "SpawnMolotovFor335",                                                   // 531
    "CMolotov",                                                             // 532
    "CMolotov",                                                             // 533
    "SpawnPrimitive CMolotov",                                              // 534
    "SpawnIce",                                                             // 535
    "SpawnIce",                                                             // 536
    "SpawnIce",                                                             // 537
    "CThunder",                                                             // 538
    "CThunder",                                                             // 539
    "CThunder",                                                             // 540
    "SpawnIbukiSkill1For541",                                               // 541
    "SpawnIbukiSkill1For541",                                               // 542
    "SpawnIbukiSkill1For543",                                               // 543
    "SpawnRotateHitFor544",                                                 // 544
    "SpawnBallBurst2",                                                      // 545
    "CRotateHit",                                                           // 546
    "SpawnIbukiSkill1For547",                                               // 547
    "SpawnBillboard CHoumeizan",                                            // 548
    "SpawnRotateHitFor549",                                                 // 549
    "CRotateHit",                                                           // 550
    "SpawnEffectBurstFor551 SpawnRotateHitFor549",                          // 551
    "CWaveImpact SpawnMeshRing2",                                           // 552
    "CDirImpact",                                                           // 553
    "SpawnRotateHitFor554",                                                 // 554
    "SpawnHitBurstFor555",                                                  // 555
    "SpawnAzusaSkill7",                                                     // 556
    "CCutIn",                                                               // 557
    "CCutIn",                                                               // 558
    "CCutIn",                                                               // 559
    "SpawnCrossBurstFor177",                                                // 560
    "SpawnCrossBurstFor177",                                                // 561
    "SpawnCrossBurstFor177",                                                // 562
    "SpawnCrossBurstFor177",                                                // 563
    "SpawnCrossBurstFor177",                                                // 564
    "CGlaciation",                                                          // 565
    "SpawnConcentrateFor492",                                               // 566
    "SpawnDrainFor567",                                                     // 567
    "SpawnRotateHitFor430 SpawnRotateBlowFor205",                           // 568
    "CFireStorm",                                                           // 569
    "SpawnBallPuffs",                                                       // 570
    "SpawnDust",                                                            // 571
    "SpawnBallPuffs2",                                                      // 572
    "SpawnBallBurstFor573",                                                 // 573
    "SpawnBallPuffs3",                                                      // 574
    "CHitThrust2",                                                          // 575
    "CHitThrust2",                                                          // 576
    "CGodPower",                                                            // 577
    "CBBSprite",                                                            // 578
    "CBBSprite",                                                            // 579
    "SpawnMeshRing2 SpawnSmokeBurstFor580",                                 // 580
    "SpawnCircleBurstFor581",                                               // 581
    "SpawnBallBurst2 SpawnRotateHitFor544",                                 // 582
    "CBatPoison",                                                           // 583
    "SpawnBatStatusFor493",                                                 // 584
    "CResonance SpawnPrimitive",                                            // 585
    "SpawnHitBurstFor586",                                                  // 586
    "SpawnCircleBurstFor63 SpawnSakuraFor587",                              // 587
    "SpawnRotateBlowFor588",                                                // 588
    "SpawnKnifeSkillFor589",                                                // 589
    "SpawnCircleBurstFor590",                                               // 590
    "SpawnCrossBurstFor591",                                                // 591
    "SpawnSakuraBurst",                                                     // 592
    "CArrow",                                                               // 593
    "SpawnSakuraFor594 CSmokeBall",                                         // 594
    "SpawnFireStormFor595",                                                 // 595
    "SpawnBallPuffs5",                                                      // 596
    "SpawnCircleBurstFor597",                                               // 597
    "CSquareTrap",                                                          // 598
    "CSquareTrap",                                                          // 599
    "SpawnRotateHitFor544",                                                 // 600
    "SpawnBillboard CYayoiSkill7 SpawnFireStormFor601",                     // 601
    "SpawnBillboard CConcentrate SpawnSparkRing SpawnConcentrateFor456",    // 602
    "SpawnHealingFor523 CUpper",                                            // 603
    "SpawnShingaryusen",                                                    // 604
    "SpawnCutIn",                                                           // 605
    "CHokaku SpawnBallBurstFor606",                                         // 606
    "SpawnBillboard SpawnHitCombo2 SpawnHitRings CUpperHitEx2",             // 607
    "SpawnBallBurstFor15 CDownHitEx",                                       // 608
    "SpawnBallBurstFor16 CDownHitEx",                                       // 609
    "SpawnSparkBall",                                                       // 610
    "SpawnSparkBall",                                                       // 611
    "SpawnTieredBurst",                                                     // 612
    "SpawnTieredBurst",                                                     // 613
    "SpawnTieredBurst",                                                     // 614
    "SpawnBallBurstFor615",                                                 // 615
    "SpawnBallBurstFor615 SpawnSparkRing",                                  // 616
    "SpawnArrowFor76",                                                      // 617
    "SpawnMusicalBurst",                                                    // 618
    "recipe of 24",                                                         // 619
    "CHealing",                                                             // 620
    "CHealing",                                                             // 621
    "SpawnRotatedFlashes SpawnBallBurst SpawnHitStreaks",                   // 622
    "SpawnRotatedFlashes SpawnBallBurst SpawnHitStreaks",                   // 623
    "SpawnBallBurstFor624",                                                 // 624
    "SpawnHitSparks SpawnGlow SpawnHitRings",                               // 625
    "SpawnHitSparks SpawnGlow SpawnSparkRing SpawnHitRings",                // 626
    "SpawnCircleBurstFor627",                                               // 627
    "SpawnAzusaSkill7",                                                     // 628
    "SpawnIbukiSkill1For543",                                               // 629
    "SpawnIbukiSkill1For547",                                               // 630
    "CHoumeizan",                                                           // 631
    "SpawnBillboard CYayoiSkill7",                                          // 632
    "SpawnDownHitEx",                                                       // 633
    "SpawnBillboard CConcentrate SpawnSparkRing SpawnConcentrateFor456",    // 634
    "CReppa",                                                               // 635
    "CCureBadStatus",                                                       // 636
    "CCureBadStatus",                                                       // 637
    "SpawnTieredBurst",                                                     // 638
    "SpawnTieredBurst",                                                     // 639
    "SpawnTieredBurst",                                                     // 640
    "SpawnTieredBurst",                                                     // 641
    "SpawnTieredBurst",                                                     // 642
    "SpawnTieredBurst",                                                     // 643
    "SpawnTieredBurst",                                                     // 644
    "SpawnTieredBurst",                                                     // 645
    "SpawnTieredBurst",                                                     // 646
    "SpawnTieredBurst",                                                     // 647
    "SpawnTieredBurst",                                                     // 648
    "SpawnTieredBurst",                                                     // 649
    "SpawnTieredBurst",                                                     // 650
    "SpawnTieredBurst",                                                     // 651
    "SpawnTieredBurst",                                                     // 652
    "SpawnCircleBurstFor653",                                               // 653
    "SpawnGlow SpawnHitSparks SpawnHitRings",                               // 654
    "SpawnGlow SpawnHitSparks SpawnSparkRing SpawnHitRings",                // 655
    "SpawnBillboard SpawnKnifeSkillFor656",                                 // 656
    "SpawnBillboard SpawnHitCombo SpawnHitRings CUpperHitEx2",              // 657
    "CUpper",                                                               // 658
    "CUpper",                                                               // 659
    "SpawnFudaBurst",                                                       // 660
    "SpawnFudaBurst",                                                       // 661
    "SpawnFudaBurst",                                                       // 662
    "SpawnCircleBurstFor663",                                               // 663
    "SpawnAria",                                                            // 664
    "CHitThrust3",                                                          // 665
    "SpawnHitThrust3For666",                                                // 666
    "SpawnGalaxyBall",                                                      // 667
    "CSpecialFire",                                                         // 668
    "SpawnIceBurstFor669",                                                  // 669
    "SpawnIceBurstFor669",                                                  // 670
    "SpawnIceBurstFor669 CGlaciation",                                      // 671
    "CCutIn",                                                               // 672
    "CCombo CUpper CEffectEnchant",                                         // 673
    "SpawnFireFor674",                                                      // 674
    "SpawnHitSparks SpawnSmokeBurstFor675",                                 // 675
    "SpawnHitSparks SpawnIceBurstFor676",                                   // 676
    "SpawnHitSparks SpawnThunderRuns",                                      // 677
    "SpawnCircleBurstFor678",                                               // 678
    "CThunderVolt",                                                         // 679
    "SpawnEffectBurstFor680",                                               // 680
    "SpawnConcentrateFor428",                                               // 681
    "SpawnFireFor682",                                                      // 682
    "SpawnBlizzardFor683",                                                  // 683
    "SpawnBlizzardFor684",                                                  // 684
    "CEnergyBall",                                                          // 685
    "SpawnExplosionSprite CExplode",                                        // 686
    "CMagma",                                                               // 687
    "SpawnIceBurstFor688",                                                  // 688
    "SpawnBallBurstFor689 SpawnBallPuff",                                   // 689
    "SpawnBallBurstFor690",                                                 // 690
    "CPointCure",                                                           // 691
    "CPointCure",                                                           // 692
    "CPointCure",                                                           // 693
    "CPointCure",                                                           // 694
    "CPointCure",                                                           // 695
    "CHealing",                                                             // 696
    "CHealing",                                                             // 697
    "CHealing",                                                             // 698
    "CBlizzard",                                                            // 699
    "SpawnBlizzardFor700",                                                  // 700
    "SpawnBallPuffs4",                                                      // 701
    "CPopup",                                                               // 702
    "CPopup",                                                               // 703
    "CPopup",                                                               // 704
    "CPopup",                                                               // 705
    "CPopup",                                                               // 706
    "CPopup",                                                               // 707
    "CPopup",                                                               // 708
    "CPopup",                                                               // 709
    "CPopup",                                                               // 710
    "SpawnTwinkle",                                                         // 711
    "CCircleTrap",                                                          // 712
    "CMagicBarrier CMagicBarrier::AddSparkle",                              // 713
    "CEncount",                                                             // 714
    "SpawnBallRain",                                                        // 715
    "CSakura",                                                              // 716
    "CSakura",                                                              // 717
    "CSakura",                                                              // 718
    "CSakura",                                                              // 719
    "SpawnComboFor720",                                                     // 720
    "CYinyang",                                                             // 721
    "SpawnKnifeSkillFor722",                                                // 722
    "SpawnKnifeSkillFor65 SpawnBallBurstFor723 CRotateHit",                 // 723
    "SpawnKnifeSkillFor724",                                                // 724
    "SpawnCircleBurstFor725",                                               // 725
    "SpawnBatPoisonFor726",                                                 // 726
    "SpawnUpperFor727",                                                     // 727
    "SpawnFortune",                                                         // 728
    "SpawnFireStormFor601",                                                 // 729
    "SpawnFireStormFor730",                                                 // 730
    "SpawnSparkBallBurstFor731",                                            // 731
};

} // namespace efEffect::recipes
