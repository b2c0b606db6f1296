#pragma once
// Collision flags: three groups of ten bits. Bits 0-9 name the collision classes an entity belongs to; bits
// 10-19 the classes it collides with; bits 20-29 the classes it lets pass through it with EPass.
// When either lets a class of the other pass, the mover passes with EPass to both; else they block each other
// when each collides with a class of the other; else they ignore each other. Brushes are class 0; what the
// other classes hold is the entity library's to say.
#define ECF_IS_MASK 0x000003FFUL
#define ECF_TEST_SHIFT 10
#define ECF_PASS_SHIFT 20
#define ECF_CLASS(i) (1UL << (i))
#define ECF_TEST(i) (1UL << (ECF_TEST_SHIFT + (i)))
#define ECF_PASS(i) (1UL << (ECF_PASS_SHIFT + (i)))
#define ECF_BRUSH ECF_CLASS(0)
