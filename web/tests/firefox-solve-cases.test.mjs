// The solve problems every front end shares, in Firefox.
import { testSharedProblems } from './solve-cases.mjs';

testSharedProblems('firefox');
